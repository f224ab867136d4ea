#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PixelOps.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
Renderer* g_current = nullptr;

uint8_t channel(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, bool premultipliedAlpha)
    : sdl_(sdl), premultiplied_(premultipliedAlpha) {
    if (premultiplied_) {
        normal_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        // Light adds up, while coverage still composes like normal drawing.
        additive_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                               SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                               SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    } else {
        normal_ = SDL_BLENDMODE_BLEND;
        additive_ = SDL_BLENDMODE_ADD;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    targets_.push_back({nullptr, w, h, false, {}, nullptr});
    g_current = this;
}

Renderer::~Renderer() {
    runFrameWork(false);
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::current() {
    return g_current;
}

SDL_BlendMode Renderer::sdlBlendMode(BlendMode mode) const {
    return mode == BlendMode::Additive ? additive_ : normal_;
}

SDL_FPoint Renderer::toTarget(Vec2 world) const {
    const Target& t = targets_.back();
    return {world.x, t.rowsBottomUp ? world.y : float(t.height) - world.y};
}

SDL_Color Renderer::vertexColor(Color4B c) const {
    if (premultiplied_) c = premultiplied(c);
    return {c.r, c.g, c.b, c.a};
}

void Renderer::drawTexture(Texture* texture, const VisitState& state, const Rect& local, const UvRect& uv,
                           BlendMode blend, Color4B tint) {
    if (!texture) return;
    SDL_Texture* device = texture->getSDLTexture();
    float alpha = state.opacity * tint.a;
    if (!device || alpha < 0.5f) return;
    Color4B color{uint8_t(state.color.r * tint.r / 255), uint8_t(state.color.g * tint.g / 255),
                  uint8_t(state.color.b * tint.b / 255), channel(alpha)};
    const AffineTransform& m = state.transform;
    Vec2 world[4] = {m.apply({local.minX(), local.minY()}), m.apply({local.maxX(), local.minY()}),
                     m.apply({local.maxX(), local.maxY()}), m.apply({local.minX(), local.maxY()})};
    Vec2 coords[4] = {{uv.left, uv.bottom}, {uv.right, uv.bottom}, {uv.right, uv.top}, {uv.left, uv.top}};
    noteSampled(texture);
    appendQuad(device, blend, world, coords, vertexColor(color));
}

void Renderer::drawQuad(Texture* texture, const Vec2 (&world)[4], const Vec2 (&uv)[4], Color4B color,
                        BlendMode blend) {
    if (color.a == 0) return;
    SDL_Texture* device = nullptr;
    if (texture && !(device = texture->getSDLTexture())) return;
    if (texture) noteSampled(texture);
    appendQuad(device, blend, world, uv, vertexColor(color));
}

void Renderer::appendQuad(SDL_Texture* texture, BlendMode blend, const Vec2 (&world)[4], const Vec2 (&uv)[4],
                          SDL_Color color) {
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({toTarget(world[i]), color, {uv[i].x, uv[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + i);
    ++stats_.quads;
}

void Renderer::noteSampled(Texture* texture) {
    Recording* recording = targets_.back().recording.get();
    if (!recording) return;
    auto& sampled = recording->sampled;
    if (sampled.empty() || sampled.back().first.get() != texture)
        sampled.emplace_back(texture, texture->contentVersion());
}

void Renderer::flush() {
    if (vertices_.empty()) return;
    if (Recording* recording = targets_.back().recording.get()) {
        Recording::Batch batch{batchTexture_,        batchBlend_,        false, {},
                               std::move(vertices_), std::move(indices_)};
        batch.clipped = clipRect(targets_.back(), batch.clip);
        recording->batches.push_back(std::move(batch));
        vertices_.clear();
        indices_.clear();
        return;
    }
    SDL_BlendMode mode = sdlBlendMode(batchBlend_);
    if (batchTexture_)
        SDL_SetTextureBlendMode(batchTexture_, mode);
    else
        SDL_SetRenderDrawBlendMode(sdl_, mode);
    SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    ++stats_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

void Renderer::applyTarget() {
    if (targets_.back().recording) return;
    SDL_SetRenderTarget(sdl_, targets_.back().texture);
    // SDL forgets the clip when the target changes.
    applyClip();
}

bool Renderer::clipRect(const Target& t, SDL_Rect& out) {
    if (t.clips.empty()) return false;
    const Rect& c = t.clips.back();
    int x0 = int(std::floor(c.minX())), x1 = int(std::ceil(c.maxX()));
    int y0 = int(std::floor(c.minY())), y1 = int(std::ceil(c.maxY()));
    out = {x0, t.rowsBottomUp ? y0 : t.height - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    return true;
}

void Renderer::applyClip() {
    const Target& t = targets_.back();
    if (t.recording) return;
    SDL_Rect r;
    SDL_RenderSetClipRect(sdl_, clipRect(t, r) ? &r : nullptr);
}

void Renderer::pushTarget(SDL_Texture* target, int width, int height, bool rowsBottomUp) {
    flush();
    targets_.push_back({target, width, height, rowsBottomUp, {}, nullptr});
    applyTarget();
}

void Renderer::beginRecording(int width, int height, bool rowsBottomUp) {
    flush();
    targets_.push_back({nullptr, width, height, rowsBottomUp, {}, std::make_unique<Recording>()});
}

Recording Renderer::endRecording() {
    if (!targets_.back().recording) return {};
    flush();
    Recording recording = std::move(*targets_.back().recording);
    targets_.pop_back();
    applyTarget();
    return recording;
}

void Renderer::replay(const Recording& recording) {
    flush();
    for (const Recording::Batch& batch : recording.batches) {
        SDL_RenderSetClipRect(sdl_, batch.clipped ? &batch.clip : nullptr);
        SDL_BlendMode mode = sdlBlendMode(batch.blend);
        if (batch.texture)
            SDL_SetTextureBlendMode(batch.texture, mode);
        else
            SDL_SetRenderDrawBlendMode(sdl_, mode);
        SDL_RenderGeometry(sdl_, batch.texture, batch.vertices.data(), int(batch.vertices.size()),
                           batch.indices.data(), int(batch.indices.size()));
        ++stats_.drawCalls;
    }
    applyClip();
}

bool Recording::operator==(const Recording& other) const {
    auto sameVertex = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
               a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
               a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
    };
    auto sameBatch = [&](const Batch& a, const Batch& b) {
        if (a.texture != b.texture || a.blend != b.blend || a.clipped != b.clipped) return false;
        if (a.clipped &&
            (a.clip.x != b.clip.x || a.clip.y != b.clip.y || a.clip.w != b.clip.w || a.clip.h != b.clip.h))
            return false;
        return a.indices == b.indices && std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(),
                                                    b.vertices.end(), sameVertex);
    };
    return sampled == other.sampled &&
           std::equal(batches.begin(), batches.end(), other.batches.begin(), other.batches.end(), sameBatch);
}

void Renderer::popTarget() {
    if (targets_.size() <= 1) return;
    flush();
    targets_.pop_back();
    applyTarget();
}

void Renderer::setWindowSize(int width, int height) {
    targets_.front().width = width;
    targets_.front().height = height;
}

void Renderer::pushClip(const Rect& world) {
    flush();
    auto& clips = targets_.back().clips;
    Rect r = world;
    if (!clips.empty()) {
        const Rect& outer = clips.back();
        float x0 = std::max(r.minX(), outer.minX()), y0 = std::max(r.minY(), outer.minY());
        float x1 = std::min(r.maxX(), outer.maxX()), y1 = std::min(r.maxY(), outer.maxY());
        r = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    clips.push_back(r);
    applyClip();
}

void Renderer::popClip() {
    auto& clips = targets_.back().clips;
    if (clips.empty()) return;
    flush();
    clips.pop_back();
    applyClip();
}

void Renderer::runWithNextFrame(std::function<void(bool)> work) {
    if (work) frameWork_.push_back(std::move(work));
}

void Renderer::runFrameWork(bool drawn) {
    // Work queued while this runs waits for the frame after.
    std::vector<std::function<void(bool)>> due;
    due.swap(frameWork_);
    for (auto& work : due)
        work(drawn);
}

}  // namespace engine
