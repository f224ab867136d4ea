/*
 * Flattens two recordings into quads, skips the equal runs at both ends and turns the remaining
 * differences into padded pixel rectangles. Rectangles that overlap or lie close are merged as
 * they are added, then the list is reduced to a fixed maximum and clipped to the target. The quads
 * point into the recordings' batches, so both recordings must stay unchanged while they are
 * compared.
 */
#include "engine/render/RedrawArea.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr int kNear = 8;
constexpr std::size_t kMostAreas = 4;

struct Quad {
    const Recording::Batch* batch;
    const SDL_Vertex* vertices;  // four
};

std::vector<Quad> quadsInOrder(const Recording& recording) {
    std::vector<Quad> quads;
    // A remainder of fewer than four vertices at a batch's end makes no quad.
    for (const Recording::Batch& batch : recording.batches)
        for (std::size_t v = 0; v + 4 <= batch.vertices.size(); v += 4)
            quads.push_back({&batch, &batch.vertices[v]});
    return quads;
}

// Device textures whose pixels are not what `was` drew from.
std::unordered_set<const SDL_Texture*> repainted(const Recording& was, const Recording& now) {
    std::unordered_set<const SDL_Texture*> textures;
    for (const auto& drawn : now.sampled) {
        // Both the texture and its paired value must match, so a texture the earlier frame did not
        // sample is put in the set too.
        bool same = std::any_of(was.sampled.begin(), was.sampled.end(), [&](const auto& old) {
            return old.first.get() == drawn.first.get() && old.second == drawn.second;
        });
        if (!same)
            if (SDL_Texture* device = drawn.first->getSDLTexture()) textures.insert(device);
    }
    return textures;
}

bool sameQuad(const Quad& a, const Quad& b, const std::unordered_set<const SDL_Texture*>& repainted) {
    const Recording::Batch &x = *a.batch, &y = *b.batch;
    if (x.texture != y.texture || x.blend != y.blend || x.clipped != y.clipped) return false;
    if (x.clipped && !SDL_RectEquals(&x.clip, &y.clip)) return false;
    if (x.texture && repainted.count(x.texture)) return false;
    // Compared bytewise, so 0.0 and -0.0 count as different: that costs a needless redraw, not a
    // missed change.
    return std::memcmp(a.vertices, b.vertices, 4 * sizeof(SDL_Vertex)) == 0;
}

// The pixels a quad may touch, a pixel wider each way for the rounding of edges; none when clipped away.
std::optional<SDL_Rect> quadPixels(const Quad& quad) {
    const SDL_Vertex* v = quad.vertices;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
    // Corners from x = 10.5 to 20.2 give left 9 and width 22 - 9 = 13, so pixels 9 to 21.
    SDL_Rect pixels{left, top, int(std::ceil(x1)) + 1 - left, int(std::ceil(y1)) + 1 - top};
    if (quad.batch->clipped && !SDL_IntersectRect(&pixels, &quad.batch->clip, &pixels)) return std::nullopt;
    return pixels;
}

SDL_Rect united(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}
long long pixelsOf(const SDL_Rect& r) {
    return (long long)r.w * r.h;
}
// What joining two rectangles would draw that neither holds.
long long joiningCost(const SDL_Rect& a, const SDL_Rect& b) {
    // Two 10 × 10 squares side by side with a gap of 10 unite to 30 × 10, a cost of 300 - 100 -
    // 100 = 100. Overlapping rectangles can give a negative cost.
    return pixelsOf(united(a, b)) - pixelsOf(a) - pixelsOf(b);
}

// Adds a quad's pixels to the areas, joining any it overlaps (or nearly: an area more costs a pass over
// every batch, a few pixels more cost little).
void add(std::vector<SDL_Rect>& areas, const Quad& quad) {
    std::optional<SDL_Rect> pixels = quadPixels(quad);
    if (!pixels) return;
    SDL_Rect rect = *pixels;
    for (std::size_t i = 0; i < areas.size();) {
        // An area over x 0 to 9 reaches 17 once grown, so a rectangle starting at 17 joins it and
        // one starting at 18 stays apart.
        SDL_Rect near{areas[i].x - kNear, areas[i].y - kNear, areas[i].w + 2 * kNear, areas[i].h + 2 * kNear};
        if (SDL_HasIntersection(&near, &rect)) {
            rect = united(rect, areas[i]);
            areas.erase(areas.begin() + long(i));
            // The grown rectangle may now reach areas already passed, so the search restarts. Each
            // restart has removed an area, so it ends.
            i = 0;
        } else {
            ++i;
        }
    }
    areas.push_back(rect);
}

// At most kMostAreas, joining the pairs that add the fewest pixels.
void limit(std::vector<SDL_Rect>& areas) {
    while (areas.size() > kMostAreas) {
        std::size_t best = 0, other = 1;
        long long cheapest = joiningCost(areas[0], areas[1]);
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j)
                if (long long cost = joiningCost(areas[i], areas[j]); cost < cheapest) {
                    cheapest = cost;
                    best = i;
                    other = j;
                }
        areas[best] = united(areas[best], areas[other]);
        // The second index is always the larger, so erasing it does not move the joined area.
        areas.erase(areas.begin() + long(other));
    }
}

}  // namespace

std::vector<SDL_Rect> redrawAreas(const Recording& was, const Recording& now, int width, int height) {
    const std::vector<Quad> before = quadsInOrder(was), after = quadsInOrder(now);
    const auto textures = repainted(was, now);
    auto same = [&](std::size_t i, std::size_t j) { return sameQuad(before[i], after[j], textures); };
    std::size_t shorter = std::min(before.size(), after.size()), head = 0, tail = 0;
    while (head < shorter && same(head, head))
        ++head;
    // Limited to what the head run left, so no quad counts in both runs: from A B to A B B, head
    // is 2 and tail stays 0, leaving only the last B as changed.
    while (tail < shorter - head && same(before.size() - 1 - tail, after.size() - 1 - tail))
        ++tail;
    std::vector<SDL_Rect> areas;
    if (before.size() == after.size()) {
        for (std::size_t i = head; i < before.size() - tail; ++i)
            if (!same(i, i)) {
                // The old place must be redrawn to remove the quad, the new one to show it.
                add(areas, before[i]);
                add(areas, after[i]);
            }
    } else {
        // With different counts, positions no longer pair up. From A B C to A X B C, head is 1 and
        // tail 2, so this loop adds nothing and the next adds X.
        for (std::size_t i = head; i < before.size() - tail; ++i)
            add(areas, before[i]);
        for (std::size_t i = head; i < after.size() - tail; ++i)
            add(areas, after[i]);
    }
    limit(areas);
    const SDL_Rect whole{0, 0, width, height};
    std::vector<SDL_Rect> inside;
    // Quads can reach past the target: their areas are cut to it, and those wholly outside are
    // dropped.
    for (SDL_Rect& area : areas)
        if (SDL_IntersectRect(&area, &whole, &area)) inside.push_back(area);
    return inside;
}

}  // namespace engine
