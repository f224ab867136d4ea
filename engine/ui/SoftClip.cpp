/*
 * Trims textured quads to a rectangle on the CPU, so that clipped drawing rarely has to touch the
 * renderer's own clip. Scope pushes and pops world rectangles on one process-wide stack, and
 * drawTexture cuts to the top one, mapping it back into the quad's local space. Scopes must close
 * in the reverse order of opening, because the destructor pops whatever entry is last.
 */
#include "engine/ui/SoftClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
std::vector<Rect>& scopes() {
    static auto* open = new std::vector<Rect>();  // lives for the whole process
    return *open;
}

// The part [from, to] of the local span [low, high] whose image under x ↦ scale·x + offset lies in
// [clipLow, clipHigh].
bool cutSpan(float low, float high, float scale, float offset, float clipLow, float clipHigh, float& from,
             float& to) {
    // A negative scale swaps the two ends, hence the min and max below. With span [0, 10], scale
    // -2, offset 20 and clip [4, 30], a is 8 and b is -5, which leaves [0, 8]. The scale must not
    // be zero.
    float a = (clipLow - offset) / scale, b = (clipHigh - offset) / scale;
    from = std::max(low, std::min(a, b));
    to = std::min(high, std::max(a, b));
    return to > from;
}
}  // namespace

SoftClip::Scope::Scope(const Rect& world) {
    float x0 = std::floor(world.minX()), y0 = std::floor(world.minY());
    float x1 = std::ceil(world.maxX()), y1 = std::ceil(world.maxY());
    if (const Rect* outer = current()) {
        x0 = std::max(x0, outer->minX());
        y0 = std::max(y0, outer->minY());
        x1 = std::min(x1, outer->maxX());
        y1 = std::min(y1, outer->maxY());
    }
    // Rectangles that do not meet give a size of zero, not a negative one. The entry is pushed
    // even then, so that the destructor's pop stays matched.
    scopes().push_back({x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)});
}

SoftClip::Scope::~Scope() {
    scopes().pop_back();
}

const Rect* SoftClip::current() {
    // The pointer leads into the vector, so it holds only until the next scope opens or closes.
    return scopes().empty() ? nullptr : &scopes().back();
}

void SoftClip::drawTexture(Renderer& renderer, Texture* texture, const VisitState& state, const Rect& local,
                           const UvRect& uv, BlendMode blend, Color4B tint) {
    const Rect* clip = current();
    if (!clip) {
        renderer.drawTexture(texture, state, local, uv, blend, tint);
        return;
    }
    const AffineTransform& m = state.transform;
    // Turned or skewed quads cannot be cut to a local rectangle, and a zero scale would divide by
    // zero in cutSpan.
    if (m.b != 0 || m.c != 0 || m.a == 0 || m.d == 0) {
        const Rect bounds = m.applyToRect(local);
        const bool inside = bounds.minX() >= clip->minX() && bounds.maxX() <= clip->maxX() &&
                            bounds.minY() >= clip->minY() && bounds.maxY() <= clip->maxY();
        if (inside) {
            renderer.drawTexture(texture, state, local, uv, blend, tint);
        } else {
            renderer.pushClip(*clip);
            renderer.drawTexture(texture, state, local, uv, blend, tint);
            renderer.popClip();
        }
        return;
    }
    float x0, x1, y0, y1;
    if (!cutSpan(local.minX(), local.maxX(), m.a, m.tx, clip->minX(), clip->maxX(), x0, x1) ||
        !cutSpan(local.minY(), local.maxY(), m.d, m.ty, clip->minY(), clip->maxY(), y0, y1))
        return;
    if (x0 == local.minX() && x1 == local.maxX() && y0 == local.minY() && y1 == local.maxY()) {
        renderer.drawTexture(texture, state, local, uv, blend, tint);  // wholly inside: as it is
        return;
    }
    // Texture coordinates follow the cut linearly: u from left to right, v from bottom to top.
    auto along = [](float from, float to, float t) { return from + (to - from) * t; };
    const float w = local.size.width, h = local.size.height;
    // Neither w nor h can be zero here, since cutSpan found a part of positive length on both
    // axes. The top edge takes its v from y1: with height 10, y1 at 5 above the low edge, bottom 1
    // and top 0, it becomes 0.5.
    const UvRect cut{
        along(uv.left, uv.right, (x0 - local.minX()) / w), along(uv.bottom, uv.top, (y1 - local.minY()) / h),
        along(uv.left, uv.right, (x1 - local.minX()) / w), along(uv.bottom, uv.top, (y0 - local.minY()) / h)};
    renderer.drawTexture(texture, state, {x0, y0, x1 - x0, y1 - y0}, cut, blend, tint);
}

}  // namespace engine
