#pragma once
// Clipping without the renderer's clip rectangle, which sends every batch so far at each push and
// pop: while a SoftClip::Scope lives, sprites and labels draw only the part of their quad inside its
// rectangle, so a scrolling list batches with what is drawn around it. The rectangle is rounded out
// to whole pixels, as the renderer rounds its clip, so the pixels are the same. A quad that is turned
// (not axis-aligned) and crosses the edge is drawn under the renderer's clip instead.
#include "engine/core/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

class SoftClip {
public:
    // Cuts to `world` (within any scope already open) until destroyed.
    class Scope {
    public:
        explicit Scope(const Rect& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The rectangle drawing is cut to, or null outside any scope.
    static const Rect* current();

    // Renderer::drawTexture, cut to the current rectangle.
    static void drawTexture(Renderer& renderer, Texture* texture, const VisitState& state, const Rect& local,
                            const UvRect& uv, BlendMode blend = BlendMode::Normal, Color4B tint = {});
};

}  // namespace engine
