/*
 * Hands batches of textured or plain quads to OpenGL ES 2 on the context SDL's renderer already
 * uses. Creation loads the entry points and builds a plain and a tinted program, one index buffer
 * and a white texel, giving up with null if an entry point or a program fails. A draw flushes
 * SDL's queued commands, saves the GL state, maps SDL's viewport, scale and clip to GL pixels,
 * sets blending and vertex arrays, then issues the quads in runs that 16-bit indices can address.
 * SavedState restores the state as it leaves scope, early returns included, so the flush has to
 * come before it.
 */
#include "engine/render/GlesQuadDrawer.h"

#include <SDL2/SDL_opengles2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The entry points drawing uses, from the driver SDL loaded.
#define QUILTORA_GLES_FUNCTIONS(X)                        \
    X(ActiveTexture, ACTIVETEXTURE)                       \
    X(AttachShader, ATTACHSHADER)                         \
    X(BindAttribLocation, BINDATTRIBLOCATION)             \
    X(BindBuffer, BINDBUFFER)                             \
    X(BindTexture, BINDTEXTURE)                           \
    X(BlendEquationSeparate, BLENDEQUATIONSEPARATE)       \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)               \
    X(BufferData, BUFFERDATA)                             \
    X(CompileShader, COMPILESHADER)                       \
    X(CreateProgram, CREATEPROGRAM)                       \
    X(CreateShader, CREATESHADER)                         \
    X(DeleteBuffers, DELETEBUFFERS)                       \
    X(DeleteProgram, DELETEPROGRAM)                       \
    X(DeleteShader, DELETESHADER)                         \
    X(DeleteTextures, DELETETEXTURES)                     \
    X(Disable, DISABLE)                                   \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY) \
    X(DrawElements, DRAWELEMENTS)                         \
    X(Enable, ENABLE)                                     \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)   \
    X(GenBuffers, GENBUFFERS)                             \
    X(GenTextures, GENTEXTURES)                           \
    X(GetIntegerv, GETINTEGERV)                           \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)               \
    X(GetProgramiv, GETPROGRAMIV)                         \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                 \
    X(GetShaderiv, GETSHADERIV)                           \
    X(GetUniformLocation, GETUNIFORMLOCATION)             \
    X(GetVertexAttribPointerv, GETVERTEXATTRIBPOINTERV)   \
    X(GetVertexAttribiv, GETVERTEXATTRIBIV)               \
    X(IsEnabled, ISENABLED)                               \
    X(LinkProgram, LINKPROGRAM)                           \
    X(Scissor, SCISSOR)                                   \
    X(ShaderSource, SHADERSOURCE)                         \
    X(TexImage2D, TEXIMAGE2D)                             \
    X(TexParameteri, TEXPARAMETERI)                       \
    X(Uniform1i, UNIFORM1I)                               \
    X(Uniform4f, UNIFORM4F)                               \
    X(UseProgram, USEPROGRAM)                             \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)           \
    X(Viewport, VIEWPORT)

// One pointer per entry of the list above, null until load() fills it. The type sits outside the
// unnamed namespace because the drawer's header declares it and holds it by unique_ptr.
struct GlesFunctions {
// The second column supplies the spelling of the GL header's pointer types: ActiveTexture with
// ACTIVETEXTURE becomes a PFNGLACTIVETEXTUREPROC named ActiveTexture.
#define QUILTORA_DECLARE(name, upper) PFNGL##upper##PROC name = nullptr;
    QUILTORA_GLES_FUNCTIONS(QUILTORA_DECLARE)
#undef QUILTORA_DECLARE

    // The name of the first entry point the driver lacks; null when it has them all.
    const char* load() {
// Each expansion stores a pointer and tests it at once, so load() returns at the first gap with
// the later pointers still null and the earlier ones set; init() then wipes the table.
#define QUILTORA_LOAD(entry, upper)                                                          \
    if (!(entry = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #entry)))) \
        return "gl" #entry;
        QUILTORA_GLES_FUNCTIONS(QUILTORA_LOAD)
#undef QUILTORA_LOAD
        return nullptr;
    }
};

namespace {

// Vertex attributes, laid out as SDL_Vertex is: position, colour, texture coordinate.
enum Attribute : GLuint { kPosition, kColor, kTexCoord, kAttributes };

// One draw takes at most this many quads: their 16-bit indices then reach 65,535.
constexpr int kQuadsPerDraw = 16384;

// Each shader comes tinted (vertex colours multiply the texture) and plain, for batches whose every
// vertex is opaque white: one value less to interpolate makes a small quad markedly cheaper on a
// software rasteriser.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_toClip;
#ifdef TINTED
varying vec4 v_color;
#endif
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_toClip.xy + u_toClip.zw, 0.0, 1.0);
#ifdef TINTED
    v_color = a_color;
#endif
    v_texCoord = a_texCoord;
}
)";

// Full precision where the GPU has it: a large page's texels are finer than half floats.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
#ifdef TINTED
varying vec4 v_color;
#endif
varying vec2 v_texCoord;
void main() {
#ifdef TINTED
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
#else
    gl_FragColor = texture2D(u_texture, v_texCoord);
#endif
}
)";

// The GL state a draw changes, read before it and put back after it.
class SavedState {
public:
    // SDL's pending commands must have run by now, or the values read here would be stale once
    // they did. The function table is kept by reference and has to outlive this object.
    explicit SavedState(const GlesFunctions& gl) : gl_(gl) {
        gl.GetIntegerv(GL_CURRENT_PROGRAM, &program_);
        gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
        gl.GetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer_);
        gl.GetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        // A texture binding belongs to a unit, so unit 0 is selected before its binding is read.
        // It stays selected for the drawing that follows, as both programs sample unit 0.
        gl.ActiveTexture(GL_TEXTURE0);
        gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        blend_ = gl.IsEnabled(GL_BLEND);
        gl.GetIntegerv(GL_BLEND_SRC_RGB, &blendFactors_[0]);
        gl.GetIntegerv(GL_BLEND_DST_RGB, &blendFactors_[1]);
        gl.GetIntegerv(GL_BLEND_SRC_ALPHA, &blendFactors_[2]);
        gl.GetIntegerv(GL_BLEND_DST_ALPHA, &blendFactors_[3]);
        gl.GetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquations_[0]);
        gl.GetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquations_[1]);
        gl.GetIntegerv(GL_VIEWPORT, viewport_);
        scissor_ = gl.IsEnabled(GL_SCISSOR_TEST);
        gl.GetIntegerv(GL_SCISSOR_BOX, scissorBox_);
        // Each attribute is kept with the buffer it was pointed at, because its pointer is a byte
        // offset when it has a buffer and a memory address when it has none.
        for (GLuint i = 0; i < kAttributes; ++i) {
            Attrib& a = attribs_[i];
            gl.GetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
            gl.GetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
            gl.GetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
            gl.GetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
            gl.GetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
            gl.GetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
            gl.GetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
        }
    }
    ~SavedState() {
        const GlesFunctions& gl = gl_;
        for (GLuint i = 0; i < kAttributes; ++i) {
            const Attrib& a = attribs_[i];
            // glVertexAttribPointer captures whichever buffer is bound to GL_ARRAY_BUFFER at the
            // call, so the attribute's own buffer is bound first. The general binding can go back
            // only after the loop.
            gl.BindBuffer(GL_ARRAY_BUFFER, GLuint(a.buffer));
            gl.VertexAttribPointer(i, a.size, GLenum(a.type), GLboolean(a.normalized), a.stride, a.pointer);
            if (a.enabled)
                gl.EnableVertexAttribArray(i);
            else
                gl.DisableVertexAttribArray(i);
        }
        gl.BindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer_));
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBuffer_));
        gl.UseProgram(GLuint(program_));
        // Unit 0 is still active here and this is its binding; selecting the old unit first would
        // put the texture on the wrong one.
        gl.BindTexture(GL_TEXTURE_2D, GLuint(texture_));
        gl.ActiveTexture(GLenum(activeTexture_));
        (blend_ ? gl.Enable : gl.Disable)(GL_BLEND);
        gl.BlendFuncSeparate(GLenum(blendFactors_[0]), GLenum(blendFactors_[1]), GLenum(blendFactors_[2]),
                             GLenum(blendFactors_[3]));
        gl.BlendEquationSeparate(GLenum(blendEquations_[0]), GLenum(blendEquations_[1]));
        gl.Viewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        (scissor_ ? gl.Enable : gl.Disable)(GL_SCISSOR_TEST);
        gl.Scissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    struct Attrib {
        GLint enabled = 0, buffer = 0, size = 4, type = GL_FLOAT, normalized = 0, stride = 0;
        void* pointer = nullptr;
    };
    const GlesFunctions& gl_;
    GLint program_ = 0, arrayBuffer_ = 0, elementBuffer_ = 0, activeTexture_ = GL_TEXTURE0, texture_ = 0;
    GLboolean blend_ = GL_FALSE, scissor_ = GL_FALSE;
    // Factors run source then destination for colour, then the same pair for alpha, the order
    // glBlendFuncSeparate takes.
    GLint blendFactors_[4] = {}, blendEquations_[2] = {};
    GLint viewport_[4] = {}, scissorBox_[4] = {};
    Attrib attribs_[kAttributes];
};

}  // namespace

// Only stores the renderer and an empty function table; the work that can fail is in init().
GlesQuadDrawer::GlesQuadDrawer(SDL_Renderer* sdl) : sdl_(sdl), gl_(std::make_unique<GlesFunctions>()) {}

GlesQuadDrawer::~GlesQuadDrawer() {
    // init() clears the table when an entry point is missing, so a null pointer here means no GL
    // object exists. Otherwise the SDL renderer must still be alive, since it is flushed and its
    // context takes the deletions.
    if (!gl_->DeleteProgram) return;  // nothing was made
    SDL_RenderFlush(sdl_);
    // An id of 0 marks an object that was never made, so a drawer whose init() stopped halfway
    // deletes just what it has.
    for (const Program& program : programs_)
        if (program.id) gl_->DeleteProgram(program.id);
    if (indices_) gl_->DeleteBuffers(1, &indices_);
    if (white_) gl_->DeleteTextures(1, &white_);
}

std::unique_ptr<GlesQuadDrawer> GlesQuadDrawer::create(SDL_Renderer* sdl) {
    std::unique_ptr<GlesQuadDrawer> drawer(new GlesQuadDrawer(sdl));
    // On failure the unique_ptr destroys the half-built drawer, whose destructor releases what
    // init() had made.
    if (!drawer->init()) return nullptr;
    return drawer;
}

bool GlesQuadDrawer::init() {
    if (const char* missing = gl_->load()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "GL ES 2 batches: no %s", missing);
        *gl_ = {};
        return false;
    }
    // SDL may still hold commands for the context; they run first.
    SDL_RenderFlush(sdl_);
    const GlesFunctions& gl = *gl_;
    // Undoes the program, buffer and texture bindings made below, on a failed return too.
    SavedState saved(gl);
    for (bool tinted : {false, true})
        if (!(programs_[tinted] = makeProgram(tinted)).id) return false;

    // Two triangles a quad share corners 0 and 2, so a quad's four vertices must run round its
    // outline. Quad 1 gets 4, 5, 6, 4, 6, 7; the last one, 16383, ends at 16383 * 4 + 3 = 65535,
    // the largest GLushort.
    std::vector<GLushort> quadIndices;
    quadIndices.reserve(std::size_t(kQuadsPerDraw) * 6);
    for (int q = 0; q < kQuadsPerDraw; ++q)
        for (int corner : {0, 1, 2, 0, 2, 3})
            quadIndices.push_back(GLushort(q * 4 + corner));
    gl.GenBuffers(1, &indices_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quadIndices.size() * sizeof(GLushort)),
                  quadIndices.data(), GL_STATIC_DRAW);

    // Plain colour samples a white texel.
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &white_);
    gl.BindTexture(GL_TEXTURE_2D, white_);
    // The default minifying filter expects mipmap levels, and with only level 0 given the texture
    // would count as incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return true;
}

// Returns an id of 0 on failure. On success the new program is left current, so the caller needs a
// SavedState around the call.
GlesQuadDrawer::Program GlesQuadDrawer::makeProgram(bool tinted) {
    const GlesFunctions& gl = *gl_;
    auto compile = [&](GLenum kind, const char* source) -> GLuint {
        // The define goes in as a string of its own ahead of the shared source, so one text yields
        // both variants. Null lengths tell GL that the strings are zero-terminated.
        const char* parts[2] = {tinted ? "#define TINTED 1\n" : "", source};
        GLuint shader = gl.CreateShader(kind);
        gl.ShaderSource(shader, 2, parts, nullptr);
        gl.CompileShader(shader);
        GLint done = GL_FALSE;
        gl.GetShaderiv(shader, GL_COMPILE_STATUS, &done);
        if (done) return shader;
        char log[512] = "";
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "GL ES 2 batches: shader: %s", log);
        gl.DeleteShader(shader);
        return 0;
    };
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader),
           fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    Program program;
    if (vertex && fragment) {
        program.id = gl.CreateProgram();
        gl.AttachShader(program.id, vertex);
        gl.AttachShader(program.id, fragment);
        // Locations take effect at the next link, so they are bound before it. Both programs get
        // the same numbers, which lets draw() and SavedState address attributes by the enum alone.
        gl.BindAttribLocation(program.id, kPosition, "a_position");
        gl.BindAttribLocation(program.id, kColor, "a_color");
        gl.BindAttribLocation(program.id, kTexCoord, "a_texCoord");
        gl.LinkProgram(program.id);
    }
    // The program keeps its shaders' code; the shaders go with it.
    if (vertex) gl.DeleteShader(vertex);
    if (fragment) gl.DeleteShader(fragment);
    if (!program.id) return program;
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (linked) {
        gl.UseProgram(program.id);
        // Uniforms are set on the current program, hence glUseProgram first. The sampler keeps
        // unit 0 from then on, so draw() need not set it again.
        gl.Uniform1i(gl.GetUniformLocation(program.id, "u_texture"), 0);
        program.toClip = gl.GetUniformLocation(program.id, "u_toClip");
    } else {
        char log[512] = "";
        gl.GetProgramInfoLog(program.id, sizeof log, nullptr, log);
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "GL ES 2 batches: program: %s", log);
    }
    // toClip is still -1 after a failed link, and also when the uniform was not found, so one test
    // covers both.
    if (program.toClip < 0) {
        gl.DeleteProgram(program.id);
        program = {};
    }
    return program;
}

// SDL names no GL texture; binding one through SDL once tells it, and the texture keeps it as its
// user data (nothing else of ours uses that), so the name lives exactly as long as the texture.
unsigned GlesQuadDrawer::textureName(SDL_Texture* texture) {
    // A stored name skips the bind and the query. A name of 0 would be a null pointer, so null
    // reads as not known yet.
    if (void* known = SDL_GetTextureUserData(texture)) return unsigned(reinterpret_cast<uintptr_t>(known));
    GLint name = 0;
    if (SDL_GL_BindTexture(texture, nullptr, nullptr) == 0) {
        gl_->GetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        SDL_GL_UnbindTexture(texture);
    }
    // A failed bind leaves 0, which is not stored: draw() skips this batch, and the next one with
    // the same texture tries again.
    if (name > 0) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(uintptr_t(name)));
    return unsigned(name);
}

unsigned GlesQuadDrawer::draw(SDL_Texture* texture, const SDL_Vertex* vertices, int quads, bool tinted,
                              Blending blending, bool window, const SDL_Rect* clip) {
    if (quads <= 0) return 0;
    // Running SDL's queue now keeps what was drawn earlier underneath, and lets SavedState read
    // the state those commands leave behind.
    SDL_RenderFlush(sdl_);
    const GlesFunctions& gl = *gl_;
    SavedState saved(gl);
    GLuint name = texture ? textureName(texture) : white_;
    if (!name) return 0;

    // SDL's viewport and scale for the current target: positions count from the viewport's corner,
    // in units that the scale turns into pixels.
    SDL_Rect view;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(sdl_, &view);
    SDL_RenderGetScale(sdl_, &scaleX, &scaleY);
    // An empty viewport shows nothing, and its sides are divisors further down.
    if (view.w <= 0 || view.h <= 0) return 0;
    int outputHeight = 0;
    if (window) SDL_GetRendererOutputSize(sdl_, nullptr, &outputHeight);
    // A rectangle of target units to GL's pixels, whose rows run bottom up in the window.
    auto pixels = [&](float x, float y, float w, float h, GLint(&out)[4]) {
        // Edges are rounded rather than sizes, so rectangles that share an edge still meet. At
        // scale 1.5, x = 1 and w = 1 give left = 2 and right = 3, one pixel wide.
        int left = int(std::lround(x * scaleX)), right = int(std::lround((x + w) * scaleX));
        int top = int(std::lround(y * scaleY)), bottom = int(std::lround((y + h) * scaleY));
        out[0] = left;
        // In a window 720 pixels high, a rectangle from row 100 to row 150 starts at GL row 720 -
        // 150 = 570.
        out[1] = window ? outputHeight - bottom : top;
        out[2] = right - left;
        out[3] = bottom - top;
    };
    GLint viewport[4];
    pixels(float(view.x), float(view.y), float(view.w), float(view.h), viewport);
    gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (clip) {
        GLint box[4];
        // The clip counts from the viewport's corner but GL's scissor box from the target's, hence
        // the added offset.
        pixels(float(view.x + clip->x), float(view.y + clip->y), float(clip->w), float(clip->h), box);
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(box[0], box[1], box[2], box[3]);
    } else {
        gl.Disable(GL_SCISSOR_TEST);
    }

    const Program& program = programs_[tinted];
    gl.UseProgram(program.id);
    // Maps viewport units to clip space, -1 to 1. With view.w = 800, sx is 0.0025, so x = 0 lands
    // at -1 and x = 800 at 0.0025 * 800 - 1 = 1. For the window y is negated, which puts y = 0 at
    // the top edge, +1; for a texture y = 0 maps to -1, its first row.
    float sx = 2.0f / float(view.w), sy = 2.0f / float(view.h);
    if (window)
        gl.Uniform4f(program.toClip, sx, -sy, -1, 1);
    else
        gl.Uniform4f(program.toClip, sx, sy, -1, -1);
    if (blending == Blending::Opaque) {
        // Blending an opaque pixel over another gives it unchanged; not reading what is there saves the
        // most per pixel.
        gl.Disable(GL_BLEND);
    } else {
        gl.Enable(GL_BLEND);
        gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        // Light adds up, while coverage still composes like normal drawing.
        GLenum colour = blending == Blending::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
        // The source factor is GL_ONE because the colours already carry their alpha. A red of 0.5
        // at alpha 0.5 over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6 in Normal and 0.5 + 0.2 = 0.7 in
        // Additive.
        gl.BlendFuncSeparate(GL_ONE, colour, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    gl.BindTexture(GL_TEXTURE_2D, name);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);  // the vertices are read from our memory
    // The plain program reads no colour, so that array is switched off and gets no pointer below.
    for (GLuint i = 0; i < kAttributes; ++i)
        (i != kColor || tinted ? gl.EnableVertexAttribArray : gl.DisableVertexAttribArray)(i);

    unsigned calls = 0;
    // 40,000 quads take three runs: 16384, 16384 and 7232.
    for (int first = 0; first < quads; first += kQuadsPerDraw) {
        int count = std::min(kQuadsPerDraw, quads - first);
        // The indices start at 0 in every run, so the vertex pointers move on instead, four
        // vertices for each quad already drawn.
        const SDL_Vertex* v = vertices + std::size_t(first) * 4;
        gl.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(SDL_Vertex), &v->position);
        if (tinted)
            gl.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SDL_Vertex), &v->color);
        gl.VertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(SDL_Vertex), &v->tex_coord);
        // The null is an offset of 0 into the bound index buffer, not an address. The vertices are
        // fetched during this call, so the caller's array need not outlive draw().
        gl.DrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
        ++calls;
    }
    return calls;
}

}  // namespace engine
