#pragma once
// The drag of the cotton screens: a touched piece of cotton (or the needle) becomes the drop node
// with a floating copy; the copy's tip is tested against a target on every move; a piece that
// arrives leaves a picture of itself that hops into place.
#include <functional>
#include <string>

#include "toolkit/DropView.h"

namespace cotton {

// Starts a drag of `item`: its copy grows to 1.2 times its size.
void beginDrag(DropView* view, engine::Touch* touch, engine::Node* item);
// The copy's tip (the finger moved by fx × width and fy × height of the copy) is on `target`.
bool tipOn(const DropView* view, engine::Touch* touch, engine::Node* target, float fx = -0.3f,
           float fy = 0.3f);
// The copy arrived: it is hidden and the dragged item and its shadows become transparent.
void deliver(DropView* view);
// A new picture of the copy, added to `parent` and hopping from the copy to `at` (in `parent`'s
// space) in 0.5 s.
engine::Node* addHop(engine::Node* copy, engine::Node* parent, engine::Vec2 at);
// No child of `parent` (named `name`, when a name is given) is fully opaque; true with none at all.
bool noneOpaque(const engine::Node* parent, const std::string& name = "");
// A plate comes in from the left edge to its place in 1 s, with the tool sound.
void slideIn(engine::Node* plate);
// A plate leaves to the left edge in 1 s; then `done` runs.
void slideOut(engine::Node* plate, std::function<void()> done);
// A whole number from `low` to `high` − 1.
int randomIn(int low, int high);

}  // namespace cotton
