#include "engine/render/RenderContext.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/GlesQuadDrawer.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RedrawArea.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Set before open runs and cleared by the destructor, so a context that fails to open also gives
// up its place.
bool g_contextAlive = false;

// SDL's software renderer refuses custom blend modes; the GL ones accept them.
bool supportsPremultipliedBlending(SDL_Renderer* sdl) {
    // One pixel is enough: setting the mode makes the driver accept or refuse it, and nothing is
    // drawn.
    SDL_Texture* probe = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    bool supported = SDL_SetTextureBlendMode(probe, mode) == 0;
    SDL_DestroyTexture(probe);
    return supported;
}

// SDL creates renderers by index, and there -1 means "whichever fits", so the caller must skip a
// -1 from here.
int driverIndex(const std::string& name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

// Marks every library loaded now as never to be unmapped, so that what a driver allocated and keeps
// can still be traced to it (and matched by the leak check's suppressions) once it is closed.
void keepLoadedLibrariesMapped() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name and needs no pinning.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD only finds what is already mapped, and RTLD_NODELETE then keeps it mapped
    // whatever is closed later.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// SDL video and the GL driver start once and stay for the process: reloading Mesa for every context
// costs time, and allocations made by a driver that was unloaded can no longer be traced to it.
// Only a change between headless and windowed starts them again.
bool startVideo(bool headless) {
    static bool started = false, startedHeadless = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) started = false;  // someone called SDL_Quit
    if (started && startedHeadless == headless) return true;
    if (started) {
        RenderContext::stopVideo();
        started = false;
    }
    if (headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // EGL, unlike GLX, can be asked to keep the window's pixels across a swap, so that a frame
    // redrawing only what changed needs no window-sized copy.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "SDL video: %s", SDL_GetError());
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0)
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "GL library: %s", SDL_GetError());
    started = true;
    startedHeadless = headless;
    // Registered after the driver set up its own exit handlers, so it runs before them.
    static const bool stopsAtExit = std::atexit(&RenderContext::stopVideo) == 0;
    (void)stopsAtExit;
    return true;
}

// Asks EGL to keep the window's pixels across a swap; false under GLX or a driver that will not.
bool keepWindowPixelsAcrossSwaps() {
    void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);  // loaded only if the context is EGL's
    if (!egl) return false;
    constexpr int kDraw = 0x3059, kSwapBehavior = 0x3093, kBufferPreserved = 0x3094;
    auto currentDisplay = reinterpret_cast<void* (*)()>(dlsym(egl, "eglGetCurrentDisplay"));
    auto currentSurface = reinterpret_cast<void* (*)(int)>(dlsym(egl, "eglGetCurrentSurface"));
    auto surfaceAttrib =
        reinterpret_cast<unsigned (*)(void*, void*, int, int)>(dlsym(egl, "eglSurfaceAttrib"));
    bool kept = false;
    if (currentDisplay && currentSurface && surfaceAttrib) {
        void* display = currentDisplay();
        void* surface = currentSurface(kDraw);
        kept = display && surface && surfaceAttrib(display, surface, kSwapBehavior, kBufferPreserved) == 1;
    }
    dlclose(egl);
    return kept;
}

void setWindowMetrics(int width, int height) {
    Director* director = Director::getInstance();
    director->setWinSize({float(width), float(height)});
    // At start-up there may be no running scene yet.
    if (Scene* scene = director->getRunningScene()) scene->setContentSize(director->getWinSize());
}

}  // namespace

void RenderContext::stopVideo() {
    // Called both at exit and on a mode change, possibly after SDL was shut down elsewhere; then
    // there is nothing to stop.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Has to come before the unload below, while the driver's libraries are still there to be
    // listed.
    keepLoadedLibrariesMapped();
    // Closing the GL library releases the display, which joins the driver's threads.
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<RenderContext> RenderContext::create(const RenderContextOptions& options) {
    if (g_contextAlive) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "a render context is already open");
        return nullptr;
    }
    if (options.width <= 0 || options.height <= 0) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "window size %d x %d", options.width, options.height);
        return nullptr;
    }
    std::unique_ptr<RenderContext> context(new RenderContext());
    g_contextAlive = true;
    // Dropping the half-open context runs the destructor, which copes with members that were not
    // set and clears g_contextAlive.
    if (!context->open(options)) return nullptr;
    return context;
}

bool RenderContext::open(const RenderContextOptions& options) {
    if (!startVideo(options.headless)) return false;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The window is opaque and nothing tests depth or stencil: no buffers for them (8 MB at 1080 × 1920).
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 shown = options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, SDL_WINDOW_OPENGL | shown);
    if (!window_) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "GL window: %s; trying a plain one", SDL_GetError());
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, shown);
    }
    if (!window_) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "window: %s", SDL_GetError());
        return false;
    }
    if (!createRenderer(options.vsync)) return false;
    windowKeepsPixels_ = rendererName_ == "opengles2" && keepWindowPixelsAcrossSwaps();
    width_ = options.width;
    height_ = options.height;
    clearColor_ = options.clearColor;
    useWindowSize();
    setWindowMetrics(width_, height_);
    return true;
}

bool RenderContext::createRenderer(bool vsync) {
    // SDL leaves batching off by default when a specific driver is requested, as the loop below
    // does.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::vector<std::string> order;
    // A driver named in the environment goes first; the usual three follow in case it is unknown
    // or fails.
    if (const char* asked = SDL_getenv("SDL_RENDER_DRIVER")) order.emplace_back(asked);
    order.insert(order.end(), {"opengles2", "opengl", "software"});
    for (const std::string& name : order) {
        int index = driverIndex(name);
        if (index < 0) continue;
        // Canvases and readPixels draw into textures, so target support is required of each
        // driver.
        Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        flags |= name == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        sdl_ = SDL_CreateRenderer(window_, index, flags);
        if (sdl_) break;
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "renderer %s: %s", name.c_str(), SDL_GetError());
    }
    if (!sdl_) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "no renderer could be created: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl_, &info);
    rendererName_ = info.name;
    if (rendererName_ == "software")
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "no GL context: drawing with SDL's software renderer");
    // Decided once per renderer: blend modes, vertex colours, clears and read-backs all follow
    // this answer and must agree on it.
    bool premultiplied = supportsPremultipliedBlending(sdl_);
    if (!premultiplied)
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER,
                    "renderer %s cannot blend premultiplied alpha; using straight alpha",
                    rendererName_.c_str());
    // Stays null for the other drivers, and Renderer then draws through SDL_RenderGeometry.
    std::unique_ptr<GlesQuadDrawer> indexed;
    if (rendererName_ == "opengles2") indexed = GlesQuadDrawer::create(sdl_);
    renderer_ = std::make_unique<Renderer>(sdl_, premultiplied, std::move(indexed));
    // The software renderer has drawn everything when its calls return.
    if (rendererName_ != "software")
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    return true;
}

// The scene is laid out in window points; SDL scales them to the window's pixels if these differ.
void RenderContext::useWindowSize() {
    SDL_RenderSetLogicalSize(sdl_, width_, height_);
    renderer_->setWindowSize(width_, height_);
    // Until the next renderFrame, readPixels answers with black instead of a scene laid out for
    // the old size.
    frameDrawn_ = false;
}

void RenderContext::clearTarget() {
    // The clear does not blend, so the colour must already be in the form the target stores.
    Color4B c = renderer_->usesPremultipliedAlpha() ? premultiplied(clearColor_) : clearColor_;
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl_);
}

RenderContext::~RenderContext() {
    last_ = {};  // holds pictures
    if (renderer_) renderer_->runFrameWork(false);
    if (sdl_) {
        TextureCache::instance().clear();
        Texture::releaseDeviceTextures();
    }
    if (frame_) SDL_DestroyTexture(frame_);
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    g_contextAlive = false;
}

bool RenderContext::renderFrame() {
    if (changesOnly_) return renderChanges();
    renderer_->resetStats();
    clearTarget();
    Director::getInstance()->drawScene(*renderer_);
    renderer_->flush();
    lastFrame_ = renderer_->getStats();
    frameDrawn_ = true;
    renderer_->runFrameWork(true);
    SDL_RenderPresent(sdl_);
    return true;
}

void RenderContext::setRedrawChangesOnly(bool on) {
    changesOnly_ = on;
    last_ = {};
    frameDrawn_ = false;
}

bool RenderContext::makeFrameTexture() {
    if (!frame_) {
        frame_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
        // Copied texel for pixel: nearest sampling gives the same pixels for a third less work.
        if (frame_) SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    }
    if (!frame_)
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "frame texture %d x %d: %s", width_, height_, SDL_GetError());
    return frame_ != nullptr;
}

bool RenderContext::renderChanges() {
    renderer_->resetStats();
    renderer_->beginRecording(width_, height_, false);
    Director::getInstance()->drawScene(*renderer_);
    Recording now = renderer_->endRecording();
    std::vector<SDL_Rect> areas = frameDrawn_ ? redrawAreas(last_, now, width_, height_)
                                              : std::vector<SDL_Rect>{SDL_Rect{0, 0, width_, height_}};
    renderer_->runFrameWork(true);
    if (areas.empty() && !exposed_) {
        lastFrame_ = {};
        return false;
    }
    if (!windowKeepsPixels_ && !makeFrameTexture()) return false;
    if (!areas.empty()) {
        if (!windowKeepsPixels_) renderer_->pushTarget(frame_, width_, height_, false);
        Color4B c = renderer_->usesPremultipliedAlpha() ? premultiplied(clearColor_) : clearColor_;
        for (const SDL_Rect& area : areas) {
            SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(sdl_, &area);
            renderer_->replay(now, &area);
        }
        if (!windowKeepsPixels_) renderer_->popTarget();
        last_ = std::move(now);
        frameDrawn_ = true;
    }
    lastFrame_ = renderer_->getStats();
    if (!windowKeepsPixels_) {
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl_, frame_, nullptr, nullptr);
        ++lastFrame_.drawCalls;
    }
    SDL_RenderPresent(sdl_);
    exposed_ = false;
    return true;
}

void RenderContext::finishDrawing() {
    // SDL may still hold commands of its own; glFinish waits only for what has reached GL.
    SDL_RenderFlush(sdl_);
    if (glFinish_) glFinish_();
}

Image RenderContext::readPixels() {
    Image image(width_, height_);
    if (!frameDrawn_) {
        image.fill(Color4B{0, 0, 0, 255});
        return image;
    }
    // Redrawing changes, the window (or the picture it is copied from) holds the last frame as shown.
    bool fromWindow = changesOnly_ && windowKeepsPixels_;
    if (!fromWindow && !makeFrameTexture()) return image;
    if (!fromWindow) renderer_->pushTarget(frame_, width_, height_, false);
    if (!changesOnly_) {
        clearTarget();
        Director::getInstance()->drawScene(*renderer_);
        renderer_->flush();
    }
    SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), int(image.pitch()));
    if (!fromWindow) renderer_->popTarget();
    if (renderer_->usesPremultipliedAlpha()) unpremultiplyAlpha(image.data(), std::size_t(width_) * height_);
    return image;
}

void RenderContext::resize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
    SDL_SetWindowSize(window_, width, height);
    width_ = width;
    height_ = height;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    last_ = {};
    useWindowSize();
    setWindowMetrics(width_, height_);
}

}  // namespace engine
