#pragma once
// Draws textured quads through SDL's renderer with premultiplied alpha.
//
// Nodes hand over quads in world space (origin bottom-left, y up); the renderer maps them to the
// current target's pixels and batches quads that share a texture and a blend mode into one draw:
// through GL ES 2 with indexed vertices when SDL's renderer runs on it (GlesQuadDrawer), otherwise one
// SDL_RenderGeometry call. Textures hold premultiplied pixels, and blending is "one, one minus
// source alpha" for colour and alpha alike, so content drawn into a transparent off-screen target and
// composited again keeps soft edges. Only SDL's software renderer, which cannot blend that way, falls
// back to straight alpha.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace engine {

class GlesQuadDrawer;
class Texture;

enum class BlendMode { Normal, Additive };

// Texture coordinates (0..1, v from the texture's first row) at the edges of a drawn rectangle.
struct UvRect {
    float left = 0, top = 0, right = 1, bottom = 1;
};

// Quads of one texture and blend mode, drawn in one go.
struct QuadBatch {
    SDL_Texture* texture = nullptr;  // null: plain colour
    BlendMode blend = BlendMode::Normal;
    std::vector<SDL_Vertex> vertices;  // four a quad, in target pixels
    bool tinted = false;               // some vertex is not opaque white
    bool translucent = false;          // some pixel drawn may be less than opaque
};

// Quads collected instead of drawn (Renderer::beginRecording), to be drawn later or compared with
// an earlier recording: two equal recordings draw the same pixels.
struct Recording {
    struct Batch : QuadBatch {
        bool clipped = false;
        SDL_Rect clip{};
    };
    std::vector<Batch> batches;
    // The textures drawn from, with their content versions, in the order first drawn.
    std::vector<std::pair<RefPtr<Texture>, unsigned long long>> sampled;

    bool operator==(const Recording& other) const;
};

class Renderer {
public:
    struct Stats {
        unsigned drawCalls = 0;
        unsigned quads = 0;
    };

    // Without `indexed`, every batch goes through SDL_RenderGeometry.
    Renderer(SDL_Renderer* sdl, bool premultipliedAlpha, std::unique_ptr<GlesQuadDrawer> indexed = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the live render context; null when there is none.
    static Renderer* current();
    SDL_Renderer* getSDLRenderer() const { return sdl_; }
    bool usesPremultipliedAlpha() const { return premultiplied_; }
    // Batches through GL ES 2 (when the renderer has that way) or through SDL's geometry call, to
    // compare the two; returns whether GL ES 2 draws from now on. On by default when available.
    bool setIndexedBatches(bool on);

    // Draws the part `uv` of `texture` over the rectangle `local` of a node whose world transform,
    // displayed opacity and colour are `state`; `tint` multiplies on top. Nothing is drawn for a
    // texture without pixels or at opacity 1/255 or less. A picture of one colour fills with it
    // untextured; an opaque axis-aligned quad hides the waiting quads it wholly covers.
    void drawTexture(Texture* texture, const VisitState& state, const Rect& local, const UvRect& uv,
                     BlendMode blend = BlendMode::Normal, Color4B tint = {});
    // A free quad: world corners and their texture coordinates in the order bottom-left, bottom-right,
    // top-right, top-left; `color` is straight RGBA. A null texture fills with the colour.
    void drawQuad(Texture* texture, const Vec2 (&world)[4], const Vec2 (&uv)[4], Color4B color,
                  BlendMode blend = BlendMode::Normal);
    // Sends the pending batches to SDL, in order.
    void flush();

    // Draws into `target` until the matching popTarget. With rowsBottomUp, world y = 0 lands in the
    // texture's first row (the canvas convention); otherwise the first row is the top (the window's).
    void pushTarget(SDL_Texture* target, int width, int height, bool rowsBottomUp);
    void popTarget();
    // Collects what is drawn until endRecording, as if into a target of that size, without drawing it.
    // Targets pushed meanwhile are drawn into as usual.
    void beginRecording(int width, int height, bool rowsBottomUp);
    Recording endRecording();
    // Draws a recording into the current target, only within `within` (target pixels) if given.
    void replay(const Recording& recording, const SDL_Rect* within = nullptr);
    // The window itself, the bottom of the target stack.
    void setWindowSize(int width, int height);

    // Clips drawing to a world rectangle (intersected with any clip already pushed on this target).
    void pushClip(const Rect& world);
    void popClip();

    // Work for the next frame (deferred canvas saves): it runs with true after that frame's scene is
    // drawn, or with false if the renderer goes away first.
    void runWithNextFrame(std::function<void(bool drawn)> work);
    bool hasFrameWork() const { return !frameWork_.empty(); }
    void runFrameWork(bool drawn);

    const Stats& getStats() const { return stats_; }
    void resetStats() { stats_ = {}; }

    SDL_BlendMode sdlBlendMode(BlendMode mode) const;

private:
    struct Target {
        SDL_Texture* texture;
        int width, height;
        bool rowsBottomUp;
        std::vector<Rect> clips;
        std::unique_ptr<Recording> recording;  // set for a recording, which has no texture
    };

    SDL_FPoint toTarget(Vec2 world) const;
    SDL_Color vertexColor(Color4B straight) const;
    void applyTarget();
    static bool clipRect(const Target& target, SDL_Rect& out);
    void noteSampled(Texture* texture);
    // `opaque`: every texel the quad samples is.
    void appendQuad(SDL_Texture* texture, bool opaque, BlendMode blend, const Vec2 (&world)[4],
                    const Vec2 (&uv)[4], SDL_Color color);
    // Quads wait in batches of one texture and blend mode until a flush. A quad joins the latest
    // batch of its texture and blend mode when it overlaps nothing batched after that one: drawn
    // earlier, it covers the same pixels the same way, so a screen whose pictures share a page
    // takes one draw for them even with words between them.
    struct Batch : QuadBatch {
        SDL_FRect bounds{};  // of all its quads, in target pixels, grown by a pixel (so: cautious)
    };
    Batch& batchFor(SDL_Texture* texture, BlendMode blend, const SDL_FRect& bounds);
    // An opaque rectangle hides what is under it: the batches wholly inside `cover` (within the
    // `visible` part of the target; both left, top, right, bottom) are dropped unsent.
    void dropCovered(const SDL_FRect& cover, const SDL_FRect& visible);
    // A picture of one colour is filled with it: no texture, and `color` takes the picture's. False
    // when that leaves nothing to draw.
    static bool fillIfPlain(const Texture& texture, SDL_Texture*& device, bool& opaque, Color4B& color);
    void sendBatch(Batch& batch);
    // One batch, clipped to `clip` (target pixels) unless it is null.
    void drawGeometry(const QuadBatch& batch, const SDL_Rect* clip);

    SDL_Renderer* sdl_;
    bool premultiplied_;
    SDL_BlendMode normal_, additive_;
    std::unique_ptr<GlesQuadDrawer> indexed_;
    bool useIndexed_ = false;
    std::vector<int> quadIndices_;  // 0 1 2 0 2 3, then the same for each further quad, for SDL
    std::vector<Target> targets_;
    // batches_[0, pending_) wait; the ones after keep their storage for the next frames.
    std::vector<Batch> batches_;
    std::size_t pending_ = 0;
    Stats stats_;
    std::vector<std::function<void(bool)>> frameWork_;
};

}  // namespace engine
