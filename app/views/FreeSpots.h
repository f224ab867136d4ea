#pragma once
// Window boxes of what a node draws, and places on the window where nothing else is: for things a
// screen lays out at run time (loose pieces) on windows of any shape.
#include <optional>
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
