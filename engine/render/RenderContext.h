#pragma once
// The window and SDL renderer the game draws into, on screen or headless.
//
// Headless runs SDL's "offscreen" video driver with a hidden window, which gets an EGL context on
// Mesa. The renderer is SDL's OpenGL ES 2 one, whose batches go through GlesQuadDrawer, or its OpenGL
// one (SDL's software renderer only when neither starts). Frames are drawn straight into the window; a
// read-back draws the scene once more into a window-sized texture made on first use, so a shot costs the
// texture but a frame does not. Only one context lives at a time.
#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

struct RenderContextOptions {
    int width = 680;
    int height = 1024;
    bool headless = false;
    std::string title = "Quiltora";
    bool vsync = false;
    Color4B clearColor{0, 0, 0, 255};
};

class RenderContext {
public:
    // Null, with the reason logged, when SDL video, the window or the renderer cannot be had.
    static std::unique_ptr<RenderContext> create(const RenderContextOptions& options);
    // Ends SDL video and the GL driver, whose rasteriser, compiler and disk-cache threads would
    // otherwise still run while exit handlers and the leak check do. Runs at exit once video has
    // started; the next create starts them again.
    static void stopVideo();
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    Renderer& renderer() { return *renderer_; }
    SDL_Window* window() const { return window_; }
    // "opengl", "opengles2" or "software".
    const std::string& rendererName() const { return rendererName_; }

    // Clears, draws the director's running scene, runs the work queued for this frame (deferred canvas
    // saves), and presents. Redrawing changes only, it returns false for a frame that would draw what
    // the last one did, and draws and presents nothing for it.
    bool renderFrame();
    // The window redraws only what changed: each frame's quads are collected and compared with the
    // last frame's; where they differ, those few rectangles are drawn again (clipped), straight into
    // the window when it keeps its pixels across a swap (EGL), else into a kept window-sized picture
    // that is then shown. A still screen then costs no drawing at all. Shots read the window or that
    // picture, so that they show what the window does.
    void setRedrawChangesOnly(bool on);
    // The window must show its picture again (uncovered); redrawing changes only, the next frame
    // presents even if nothing changed.
    void windowExposed() { exposed_ = true; }
    // Waits until the GPU has drawn everything queued, so that a frame's time includes its pixels.
    void finishDrawing();
    // True when queued work waits for a frame: a headless host that only draws on demand should draw.
    bool hasPendingFrameWork() const { return renderer_->hasFrameWork(); }
    // The scene as the last frame drew it (black before the first frame and after a resize), rows top
    // first, straight alpha. Drawing does not change the scene, so this is what the window shows.
    Image readPixels();
    // A new window size; the director's window size follows.
    void resize(int width, int height);
    Size getSize() const { return {float(width_), float(height_)}; }
    // Calls and quads of the last renderFrame.
    const Renderer::Stats& getLastFrameStats() const { return lastFrame_; }

private:
    RenderContext() = default;
    bool open(const RenderContextOptions& options);
    bool createRenderer(bool vsync);
    void useWindowSize();
    void clearTarget();
    bool renderChanges();
    bool makeFrameTexture();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    SDL_Texture* frame_ = nullptr;
    std::string rendererName_;
    int width_ = 0, height_ = 0;
    Color4B clearColor_;
    bool frameDrawn_ = false;  // since the context opened or was resized
    bool changesOnly_ = false, exposed_ = false;
    bool windowKeepsPixels_ = false;  // across a swap: changes are drawn straight into the window
    Recording last_;                  // redrawing changes only: what the kept picture shows
    Renderer::Stats lastFrame_;
    void (*glFinish_)() = nullptr;
};

}  // namespace engine
