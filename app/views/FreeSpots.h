#pragma once
// Window boxes of what a node draws, and places on the window where nothing else is: for things a
// screen lays out at run time (loose pieces) on windows of any shape.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

// The window box round the content of `node` and its visible descendants; none when nothing shows.
std::optional<engine::Rect> windowBounds(const engine::Node* node);

// The first centre, scanning rows of `step` points from the bottom of `area` up and each row from the
// left, where a box of `size` lies inside `area` and keeps `clearance` points from every box of
// `taken`. None when there is no such place.
std::optional<engine::Vec2> findFreeSpot(engine::Size size, const std::vector<engine::Rect>& taken,
                                         const engine::Rect& area, float clearance, float step);

// How far down (zero or less) `box` must move to keep `clearance` points under every one of `above`
// that it meets; zero when it meets none, or when moving would take it below the bottom of the window.
float dropBelow(const engine::Rect& box, const std::vector<engine::Rect>& above, float clearance);

// Moves `ui` (a tree added at the window's origin) so that `box`, the window box of a part of it, lies
// between the heights `floor` and `ceiling`; when it is taller than that, its bottom goes to `floor`
// and the tree shrinks about the point at `pivotX` on it until its top meets `ceiling`. Nothing
// changes for a box that lies between them already.
void fitBetween(engine::Node* ui, const engine::Rect& box, float floor, float ceiling, float pivotX);

// The lowest bottom of `above` and the highest top of `below` among the boxes that share columns with
// `box`, less and plus `clearance`: the band `box` may take between them (the whole of `window`'s
// height where none does).
std::pair<float, float> freeBand(const engine::Rect& box, const std::vector<engine::Rect>& above,
                                 const std::vector<engine::Rect>& below, const engine::Rect& window,
                                 float clearance);

// fitBetween for the part `part` of `ui` in the band freeBand leaves it on the window (with
// `clearance`), shrinking about the point `pivotFraction` of the way across the part.
void keepClear(engine::Node* ui, const engine::Node* part, const std::vector<engine::Rect>& above,
               const std::vector<engine::Rect>& below, float pivotFraction, float clearance);
