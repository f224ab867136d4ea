#pragma once
// Turns a parsed scene document's node description into engine nodes.
#include "engine/core/Node.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

// The root of a new tree (autoreleased, not added anywhere). A picture that cannot be had leaves its
// sprite or bar empty, so the tree and its names stay whole.
Node* buildSceneTree(const SceneNodeDef& root);

}  // namespace engine
