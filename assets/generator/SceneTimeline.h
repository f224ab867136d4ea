#pragma once
// The state a timeline gives its nodes at one frame, as the game's player would show it.
#include "assets/generator/SceneDocument.h"

namespace assetgen {

// The eased fraction of the way between two keys; `ease` is one of the documented names.
double easeFraction(const std::string& ease, double t);

// Sets every tracked property of the nodes under `root` to its value at `frame`.
void applyTimeline(SceneNode& root, const Timeline& timeline, double frame);

}  // namespace assetgen
