/*
 * Turns scene nodes into window boxes and resolves node patterns to lists of shown nodes. A box
 * starts as the node's own drawn area in local points, goes through the node's transform corner by
 * corner, and is then united with the boxes of its visible descendants. Patterns are split into
 * steps and matched by walking down the tree from the root's children. Both halves apply the same
 * visibility rule, in which a hidden or faint ancestor hides everything below it.
 */
#include "hosts/layout/LayoutBoxes.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/Sprite.h"
#include "hosts/driver/NodeFacts.h"

namespace hosts {

namespace {
using engine::Node;
using engine::Rect;
using engine::Vec2;

Rect unite(const Rect& a, const Rect& b) {
    float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

// What the node itself draws, in its own space: a sprite its stored pixels, any other node with a
// size of its own (labels, buttons, bars) its content; containers nothing.
std::optional<Rect> ownLocalBox(const Node& node) {
    engine::Size size = node.getContentSize();
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        const engine::Texture* texture = sprite->getTexture();
        // A canvas (a saved face or look) is window-sized and mostly clear: the pictures beside it
        // say where the character is.
        if (!texture || texture->isRenderTarget()) return std::nullopt;
        engine::Size whole = texture->getContentSize();
        if (whole.width <= 0 || whole.height <= 0) return std::nullopt;
        // The stored pixels are a trimmed part of the whole picture, measured from its top left,
        // while node space has its origin at the bottom left. For a 100x200 picture stored from
        // left 10, top 20 at 50x60 and shown at 200x400, both scales are 2, the bottom is 200 - 20
        // - 60 = 120, and the box is (20, 240) sized 100x120. Flipped in x, left becomes 100 - 10
        // - 50 = 40, so the box starts at 80.
        float sx = size.width / whole.width, sy = size.height / whole.height;
        float left = float(texture->getStoredLeft()), top = float(texture->getStoredTop());
        float w = float(texture->getWidth()), h = float(texture->getHeight());
        if (sprite->isFlippedX()) left = whole.width - left - w;
        float bottom = sprite->isFlippedY() ? top : whole.height - top - h;
        return Rect{left * sx, bottom * sy, w * sx, h * sy};
    }
    // Only a plain `Node` with children counts as a container; one without children is still
    // measured by its content size.
    if (node.getChildrenCount() > 0 && className(node) == "Node") return std::nullopt;
    return Rect{0, 0, size.width, size.height};
}

std::optional<Rect> worldOf(const Node& node) {
    auto local = ownLocalBox(node);
    if (!local) return std::nullopt;
    Vec2 corners[4] = {{local->minX(), local->minY()},
                       {local->maxX(), local->minY()},
                       {local->minX(), local->maxY()},
                       {local->maxX(), local->maxY()}};
    Rect world{};
    // All four corners are converted because a rotated node's extremes can lie at any of them. The
    // first corner seeds the box; uniting with the empty rectangle instead would stretch it to the
    // window's origin.
    for (int i = 0; i < 4; ++i) {
        Vec2 p = node.convertToWorldSpace(corners[i]);
        world = i == 0 ? Rect{p.x, p.y, 0, 0} : unite(world, Rect{p.x, p.y, 0, 0});
    }
    if (world.size.width <= 0 || world.size.height <= 0) return std::nullopt;
    return world;
}

void collect(const Node& node, std::optional<Rect>& box) {
    // Returning here drops the whole subtree, so a visible child of a hidden node adds nothing.
    if (!node.isVisible() || node.getOpacity() < kFaint) return;
    if (auto world = worldOf(node)) box = box ? unite(*box, *world) : *world;
    for (const Node* child : node.getChildren())
        collect(*child, box);
}

bool shownChain(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent())
        if (!n->isVisible() || n->getOpacity() < kFaint) return false;
    return true;
}

struct Step {
    std::string text;
    bool anyDepth = false;
};

// Tests one step against one node. "star#3" needs both the name and the tag, "#3" the tag alone,
// and "@Label" compares the class name exactly, so a derived class does not match. The step must
// not be empty; `matchAll` never stores an empty one.
bool stepMatches(const std::string& step, const Node& node) {
    if (step == "*") return true;
    if (step[0] == '@') return className(node) == step.substr(1);
    auto hash = step.find('#');
    if (hash == std::string::npos) return node.getName() == step;
    if (hash > 0 && node.getName() != step.substr(0, hash)) return false;
    return node.getTag() == std::atoi(step.c_str() + hash + 1);
}

void descend(Node* node, const std::vector<Step>& steps, std::size_t at, std::vector<Node*>& out) {
    if (at == steps.size()) {
        // With "//" steps one node can be reached by several routes, so it is added only once, at
        // its first place in the walk.
        if (std::find(out.begin(), out.end(), node) == out.end()) out.push_back(node);
        return;
    }
    for (Node* child : node->getChildren()) {
        if (stepMatches(steps[at].text, *child)) descend(child, steps, at + 1, out);
        if (steps[at].anyDepth) {
            // An any-depth step is also carried down past this child, whether or not the child
            // matched, so that deeper matches are found as well.
            std::vector<Step> rest(steps.begin() + long(at), steps.end());
            descend(child, rest, 0, out);
        }
    }
}
}  // namespace

// The ancestors are checked here because `collect` looks only at the node and what is below it.
std::optional<Rect> shownBox(const Node& node) {
    if (!shownChain(node)) return std::nullopt;
    std::optional<Rect> box;
    collect(node, box);
    return box;
}

std::optional<Rect> ownBox(const Node& node) {
    return shownChain(node) ? worldOf(node) : std::nullopt;
}

std::vector<Node*> matchAll(Node* root, const std::string& pattern) {
    std::vector<Step> steps;
    std::size_t at = 0;
    while (at < pattern.size()) {
        bool anyDepth = pattern.compare(at, 2, "//") == 0;
        // Steps over the separator and remembers its kind. "a//b" gives "a" as a direct child,
        // then at index 1 finds "//", moves to 3 and stores "b" for any depth.
        at += anyDepth ? 2 : pattern[at] == '/' ? 1 : 0;
        std::size_t end = pattern.find('/', at);
        if (end == std::string::npos) end = pattern.size();
        if (end > at) steps.push_back({pattern.substr(at, end - at), anyDepth});
        at = end;
    }
    std::vector<Node*> found;
    if (root && !steps.empty()) descend(root, steps, 0, found);
    // Visibility is tested up to the top of the tree, so a hidden ancestor above `root` also
    // removes a match.
    std::erase_if(found, [](Node* node) { return !shownChain(*node); });
    return found;
}

std::string pathOf(const Node& node) {
    std::string path;
    // Stops at the node without a parent, so the scene itself is left out. A named node with tag 3
    // is written "star#3"; tags -1 and 0 are omitted, and an unnamed node shows only its class.
    for (const Node* n = &node; n && n->getParent(); n = n->getParent()) {
        std::string step = n->getName().empty() ? "@" + className(*n) : n->getName();
        if (n->getTag() != -1 && n->getTag() != 0 && !n->getName().empty())
            step += "#" + std::to_string(n->getTag());
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

// The boxes must share more than `margin` in both directions: with a margin of 6, spans 0–100 and
// 94–200 do not overlap, while 0–100 and 93–200 do.
bool overlaps(const Rect& a, const Rect& b, float margin) {
    return a.minX() + margin < b.maxX() && b.minX() + margin < a.maxX() && a.minY() + margin < b.maxY() &&
           b.minY() + margin < a.maxY();
}

bool inside(const Rect& inner, const Rect& outer, float margin) {
    return inner.minX() >= outer.minX() - margin && inner.maxX() <= outer.maxX() + margin &&
           inner.minY() >= outer.minY() - margin && inner.maxY() <= outer.maxY() + margin;
}

}  // namespace hosts
