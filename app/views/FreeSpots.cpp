/*
 * Measures what nodes cover in the window and finds room for things without overlap: by scanning
 * for a free spot, by dropping a box below others, or by fitting a tree into the band between
 * others. Rectangles are in window coordinates with y growing upwards. keepClear joins the steps:
 * windowBounds measures the part, freeBand narrows the safe area to a floor and a ceiling, and
 * fitBetween moves or shrinks the UI node. Only fitBetween changes a node; the other helpers just
 * compute.
 */
#include "app/views/FreeSpots.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {

Rect unite(const Rect& a, const Rect& b) {
    // Rectangles of zero size count in full, which lets collect grow its box from single corner
    // points.
    float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

void collect(const Node* node, std::optional<Rect>& box) {
    // Skips the whole branch of a hidden node; opacity is not considered, so a transparent picture
    // still takes up room.
    if (!node->isVisible()) return;
    Size size = node->getContentSize();
    // Containers of a scene document carry the design size; only pictures, and leaves with a size of
    // their own (labels, bars), count.
    bool picture = dynamic_cast<const Sprite*>(node) != nullptr;
    if (size.width > 0 && size.height > 0 && (picture || node->getChildrenCount() == 0)) {
        // Under rotation any corner can be the outermost, so all four are converted: a 100 × 100
        // picture turned by 45° measures about 141 × 141.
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
    // A gap of exactly the clearance is enough: with clearance 10 and a ending at x = 100, b may
    // start at 110 but not at 109.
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
    // A step of zero or less would keep the loops below from ever ending.
    if (step <= 0) return std::nullopt;
    // Tries centres row by row from the bottom, left to right, so the lowest free spot wins. For a
    // 100 × 50 box in a 300 × 200 area at the origin with step 50, x runs from 50 to 250 and y
    // from 25 to 175. A box larger than the area gets no try at all.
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
    // A drop that would push the box below y = 0 is given up entirely, not shortened.
    return box.minY() + drop >= 0 ? drop : 0;
}

void fitBetween(Node* ui, const Rect& box, float floor, float ceiling, float pivotX) {
    // An empty band, with the ceiling at or below the floor, leaves the node as it is, and so does
    // a box that already fits.
    if (!ui || ceiling <= floor || (box.minY() >= floor && box.maxY() <= ceiling)) return;
    if (box.size.height <= ceiling - floor) {
        // The box is no taller than the band, so it can stick out on one side only, and a plain
        // shift cures it. The shift is added to the node's own position, which takes its parent's
        // units to equal window units.
        float lift = box.minY() < floor ? floor - box.minY() : ceiling - box.maxY();
        ui->setPositionY(ui->getPositionY() + lift);
        return;
    }
    // For a band from 100 to 500 and a box from 50 to 850, k is 0.5. A node at y = 300 is first
    // taken to 350, then to 100 + 0.5 × 250 = 225, and the box ends up exactly between 100 and
    // 500.
    float k = (ceiling - floor) / box.size.height;
    // The box's bottom to the floor, then the tree shrinks about the pivot on the floor.
    Vec2 pivot{pivotX, floor};
    Vec2 at{ui->getPositionX(), ui->getPositionY() + floor - box.minY()};
    ui->setPosition(pivot.x + k * (at.x - pivot.x), pivot.y + k * (at.y - pivot.y));
    ui->setScale(ui->getScaleX() * k, ui->getScaleY() * k);
}

std::pair<float, float> freeBand(const Rect& box, const std::vector<Rect>& above,
                                 const std::vector<Rect>& below, const Rect& window, float clearance) {
    auto sharesColumns = [&](const Rect& other) {
        // Neighbours overlapping the box sideways by no more than the clearance are ignored: with
        // clearance 10, a box ending at x = 200 is not limited by one starting at 195.
        return other.minX() + clearance < box.maxX() && box.minX() + clearance < other.maxX();
    };
    float floor = window.minY(), ceiling = window.maxY();
    for (const Rect& other : above)
        if (sharesColumns(other)) ceiling = std::min(ceiling, other.minY() - clearance);
    for (const Rect& other : below)
        if (sharesColumns(other)) floor = std::max(floor, other.maxY() + clearance);
    // The floor can come out above the ceiling when obstacles leave no room; fitBetween then does
    // nothing.
    return {floor, ceiling};
}

void keepClear(Node* ui, const Node* part, const std::vector<Rect>& above, const std::vector<Rect>& below,
               float pivotFraction, float clearance) {
    // Only the part is measured, but the whole tree of ui is moved, so the part should belong to
    // that tree. With nothing shown in the part, ui stays where it is.
    std::optional<Rect> box = windowBounds(part);
    if (!ui || !box) return;
    Rect safe = Director::getInstance()->getSafeAreaRect();
    auto [floor, ceiling] = freeBand(*box, above, below, safe, clearance);
    // The fraction picks the pivot across the part, 0 being its left edge: a part from 200 to 400
    // with 0.5 shrinks about x = 300.
    fitBetween(ui, *box, floor, ceiling, box->minX() + pivotFraction * box->size.width);
}
