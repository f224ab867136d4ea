#pragma once
// The state a timeline gives its nodes at one frame, as the game's player would show it.
#include "engine/scene/SceneDocument.h"

namespace assetgen {

// Sets every tracked property of the nodes under `root` to its value at `frame`.
void applyTimeline(engine::SceneNodeDef& root, const engine::TimelineDef& timeline, float frame);

}  // namespace assetgen
