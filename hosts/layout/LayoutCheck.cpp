/*
 * Checks the running scene against the layout table and reports each broken rule as a line of
 * text. Each table row names nodes by pattern and gives them a role, which decides the box that is
 * measured and the rules it must meet. All the boxes are collected first, then judged in three
 * passes: inside the window or safe area, held by their support, and clear of one another. The
 * `layout` script command runs the check and turns its lines into failed expectations.
 */
#include "hosts/layout/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/ScriptRegistry.h"
#include "hosts/layout/LayoutBoxes.h"
#include "hosts/layout/LayoutTable.h"

namespace hosts {

namespace {
using engine::Node;
using engine::Rect;

// Boxes that meet by less than this (in window points) do not count as over each other: the boxes
// are rectangles round rounded pictures, whose corners may meet where the pictures do not.
constexpr float kTouch = 6;
// How far a prop's foot may stand off its support's box.
constexpr float kFooting = 6;

// The node belongs to the scene and is only borrowed. Rows are compared by address, so two items
// share a row only when they came from the same table entry.
struct Item {
    Node* node;
    Rect box;
    const LayoutRow* row;
};

std::string boxText(const Rect& box) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.0f,%.0f %.0fx%.0f]", box.minX(), box.minY(), box.size.width,
                  box.size.height);
    return text;
}

std::string describe(const Item& item) {
    return pathOf(*item.node) + " " + boxText(item.box);
}

const char* roleName(LayoutRole role) {
    switch (role) {
        case LayoutRole::Face:
            return "face";
        case LayoutRole::Hud:
            return "heads-up";
        case LayoutRole::Reach:
            return "piece";
        case LayoutRole::Loose:
            return "loose piece";
        case LayoutRole::Prop:
            return "prop";
        case LayoutRole::Words:
            return "words";
        case LayoutRole::Languages:
            return "words";
    }
    return "";
}

// A node counts as within itself, which callers rely on: a pop-up's own view passes the filter,
// and a node matched by two rows is not compared with itself.
bool isWithin(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// The pop-up in front: the last view of the pop-up layer, else the last view that dims what is
// under it. Only its own rows count then.
Node* frontPopup(Node* scene) {
    Node* front = nullptr;
    for (Node* backdrop : matchAll(scene, "//grayLayer"))
        front = backdrop->getParent();
    std::vector<Node*> layered = matchAll(scene, "@UiLayer/*");
    return layered.empty() ? front : layered.back();
}

// The window box of a part of a node's own picture, (x0, y0)–(x1, y1) in its own points.
Rect partBox(const Node& node, float x0, float y0, float x1, float y1) {
    // The corners may swap places when the node is mirrored, so the lower one is picked per axis
    // and the size is kept positive.
    engine::Vec2 a = node.convertToWorldSpace({x0, y0}), b = node.convertToWorldSpace({x1, y1});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// A support's box: the first shown match of the pattern, or the part of it its rectangle names.
std::optional<Rect> supportBox(Node* root, const char* support) {
    if (!support) return std::nullopt;
    std::string pattern = support;
    float part[4];
    auto bracket = pattern.find('[');
    // A support such as "table[10,20,110,60]" becomes the pattern "table" and the part from (10,
    // 20) to (110, 60) in that node's points. The bracket is cut off in any case; if its four
    // numbers do not parse, the node's whole shown box is used.
    bool isPart = bracket != std::string::npos && std::sscanf(pattern.c_str() + bracket, "[%f,%f,%f,%f]",
                                                              &part[0], &part[1], &part[2], &part[3]) == 4;
    if (bracket != std::string::npos) pattern.resize(bracket);
    for (Node* node : matchAll(root, pattern))
        if (auto box = shownBox(*node))
            return isPart ? partBox(*node, part[0], part[1], part[2], part[3]) : *box;
    return std::nullopt;
}

// Every language's picture of a holder, each measured as if it were the one shown.
std::vector<Item> languagePictures(Node* holder, const LayoutRow& row) {
    std::vector<Item> items;
    for (Node* child : holder->getChildren()) {
        bool shown = child->isVisible();
        // `shownBox` gives nothing for a hidden node, so each child is made visible just for the
        // measurement and then put back. Skipping the restore would leave every language showing
        // at once.
        child->setVisible(true);
        if (auto box = shownBox(*child)) items.push_back({child, *box, &row});
        child->setVisible(shown);
    }
    return items;
}
}  // namespace

// Picks the front pop-up first, because it decides which views are searched at all. The returned
// texts are in the order the passes find them, and an empty list means that no rule was broken.
std::vector<std::string> layoutFaults(Node* scene, const Rect& window, const Rect& safe) {
    std::vector<std::string> faults;
    Node* popup = frontPopup(scene);
    auto first = [scene](const char* pattern) {
        std::vector<Node*> found = matchAll(scene, pattern);
        return found.empty() ? nullptr : found.front();
    };
    Node* bar = first("@ButtonLayer");
    Node* mainLayer = first("@MainLayer");
    std::vector<Item> items;
    // An empty support here means that the row names one but it does not show, which is itself a
    // fault; rows that name none are not put in this list.
    std::vector<std::pair<Item, std::optional<Rect>>> supported;
    for (const LayoutRow& row : layoutTable()) {
        std::vector<Node*> roots;
        if (*row.view == '\0') {
            // The bar draws over the screens and their own cards, under the pop-ups of the layers above.
            if (bar && bar->isVisible() && (!popup || (mainLayer && isWithin(popup, mainLayer))))
                roots.push_back(scene);
        } else {
            for (Node* view : matchAll(scene, std::string("//@") + row.view))
                if (!popup || isWithin(view, popup)) roots.push_back(view);
        }
        for (Node* root : roots) {
            // Looked up under the same root as the row's nodes, so a piece is held against the
            // support in its own view.
            std::optional<Rect> support = supportBox(root, row.support);
            for (Node* node : matchAll(root, row.nodes)) {
                std::vector<Item> found;
                // A face is measured by its own picture alone, as anything drawn over it would
                // widen its box. A language holder yields one item for each child that draws
                // something.
                if (row.role == LayoutRole::Languages)
                    found = languagePictures(node, row);
                else if (auto box = row.role == LayoutRole::Face ? ownBox(*node) : shownBox(*node))
                    found.push_back({node, *box, &row});
                for (Item& item : found) {
                    items.push_back(item);
                    if (row.support) supported.emplace_back(item, support);
                }
            }
        }
    }

    // The same text is kept once, since a node matched by more than one row can break the same
    // rule twice.
    auto fault = [&](const std::string& text) {
        if (std::find(faults.begin(), faults.end(), text) == faults.end()) faults.push_back(text);
    };
    for (const Item& item : items) {
        LayoutRole role = item.row->role;
        if (role == LayoutRole::Face) continue;
        // Props may reach past the safe area but not the window; the other roles must stay in the
        // safe area, with one point of tolerance. Faces are exempt from this pass.
        const Rect& bounds = role == LayoutRole::Prop ? window : safe;
        if (!inside(item.box, bounds, 1))
            fault(std::string(roleName(role)) + " " + describe(item) + " is not wholly inside the " +
                  (role == LayoutRole::Prop ? "window " : "safe area ") + boxText(bounds));
    }
    for (const auto& [item, support] : supported) {
        std::string what = std::string(roleName(item.row->role)) + " " + describe(item);
        if (!support) {
            fault(what + ": its " + item.row->support + " does not show");
            continue;
        }
        if (item.row->role == LayoutRole::Prop) {
            // The foot is the middle of the prop's bottom edge. On a support from (100, 200) to
            // (300, 250) it must have x from 100 to 300 and y from 194 to 256, so it may rest
            // anywhere over the support's height and not just on its top.
            float footX = item.box.midX(), footY = item.box.minY();
            bool stands = footX >= support->minX() && footX <= support->maxX() &&
                          footY >= support->minY() - kFooting && footY <= support->maxY() + kFooting;
            if (!stands)
                fault(what + " does not stand on its " + item.row->support + " " + boxText(*support));
        } else if (!inside(item.box, *support, 1)) {
            fault(what + " runs out of its " + item.row->support + " " + boxText(*support));
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& a = items[i];
        LayoutRole ra = a.row->role;
        // Every ordered pair is visited, because most rules are written from the side of one role:
        // a heads-up element over a piece is found when the heads-up element is `a`. Where both
        // sides have the same role, the index test keeps the pair from being reported twice.
        for (std::size_t j = 0; j < items.size(); ++j) {
            const Item& b = items[j];
            // A node's shown box takes in its descendants, so a parent and child would nearly
            // always seem to collide.
            if (i == j || isWithin(a.node, b.node) || isWithin(b.node, a.node)) continue;
            LayoutRole rb = b.row->role;
            bool words = ra == LayoutRole::Words || ra == LayoutRole::Languages;
            bool over = false;
            // These are the roles that a heads-up element or a loose piece must not cover.
            bool needed = rb == LayoutRole::Face || rb == LayoutRole::Reach || rb == LayoutRole::Loose;
            if (ra == LayoutRole::Hud)
                over = needed || (rb == LayoutRole::Hud && i < j);
            else if (ra == LayoutRole::Loose)
                over = needed && !(rb == LayoutRole::Loose && j < i);
            else if (words)
                // Words keep apart from the other words of their row, and a language's picture from
                // every face and heads-up element.
                over = (a.row == b.row && i < j && ra == LayoutRole::Words) ||
                       (ra == LayoutRole::Languages && (rb == LayoutRole::Face || rb == LayoutRole::Hud));
            if (over && overlaps(a.box, b.box, kTouch))
                fault(std::string(roleName(ra)) + " " + describe(a) + " over " + roleName(rb) + " " +
                      describe(b));
        }
    }
    return faults;
}

void registerLayoutCommand() {
    engine::ScriptCommands::instance().add(
        "layout", {[](const engine::ScriptLine& line, std::string& error) -> engine::ScriptStep {
            // The argument count is checked when the line is parsed, and a null step with `error`
            // set refuses it. The returned step does the measuring when it runs, so it sees the
            // scene as it is at that point in the script.
            if (line.argCount() != 1) {
                error = "usage: layout NAME";
                return nullptr;
            }
            return [name = line.arg(0)](engine::ScriptContext& context) {
                auto* director = engine::Director::getInstance();
                engine::Size win = director->getWinSize();
                std::string where =
                    name + " " + std::to_string(int(win.width)) + "x" + std::to_string(int(win.height));
                std::vector<std::string> faults =
                    layoutFaults(director->getRunningScene(), Rect{0, 0, win.width, win.height},
                                 director->getSafeAreaRect());
                for (const std::string& fault : faults)
                    context.recordExpectation(false, "layout " + where + ": " + fault);
                if (faults.empty()) {
                    // A clean layout records one passed expectation, while a faulty one records a
                    // failure for each fault.
                    context.recordExpectation(true, "");
                    context.print("layout " + where + ": pass");
                }
            };
        }});
}

}  // namespace hosts
