#include "app/views/FreeSpots.h"

#include <algorithm>

using namespace engine;

namespace {

Rect unite(const Rect& a, const Rect& b) {
    float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

void collect(const Node* node, std::optional<Rect>& box) {
    if (!node->isVisible()) return;
    Size size = node->getContentSize();
    // Containers of a scene document carry the design size; only what has a picture of its own counts.
    if (size.width > 0 && size.height > 0 && node->getChildrenCount() == 0) {
        Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
        for (const Vec2& corner : corners) {
            Vec2 p = node->convertToWorldSpace(corner);
            Rect point{p.x, p.y, 0, 0};
            box = box ? unite(*box, point) : point;
        }
    }
    for (const Node* child : node->getChildren())
        collect(child, box);
}

bool apart(const Rect& a, const Rect& b, float clearance) {
    return a.maxX() + clearance <= b.minX() || b.maxX() + clearance <= a.minX() ||
           a.maxY() + clearance <= b.minY() || b.maxY() + clearance <= a.minY();
}

}  // namespace

std::optional<Rect> windowBounds(const Node* node) {
    std::optional<Rect> box;
    if (node) collect(node, box);
    return box;
}

std::optional<Vec2> findFreeSpot(Size size, const std::vector<Rect>& taken, const Rect& area, float clearance,
                                 float step) {
    if (step <= 0) return std::nullopt;
    for (float y = area.minY() + size.height / 2; y + size.height / 2 <= area.maxY(); y += step)
        for (float x = area.minX() + size.width / 2; x + size.width / 2 <= area.maxX(); x += step) {
            Rect box{x - size.width / 2, y - size.height / 2, size.width, size.height};
            if (std::all_of(taken.begin(), taken.end(),
                            [&](const Rect& other) { return apart(box, other, clearance); }))
                return Vec2{x, y};
        }
    return std::nullopt;
}

float dropBelow(const Rect& box, const std::vector<Rect>& above, float clearance) {
    float drop = 0;
    for (const Rect& other : above)
        if (!apart(box, other, clearance)) drop = std::min(drop, other.minY() - clearance - box.maxY());
    return box.minY() + drop >= 0 ? drop : 0;
}
