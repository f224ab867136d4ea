#pragma once
// Where things show on the window, for the layout check: the box round the pixels a node and its
// shown descendants draw, and node patterns that name every match instead of the first.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace hosts {

// The window box of what `node` and its shown descendants draw (a trimmed picture counts only its
// stored pixels, a canvas nothing); none when nothing of it shows. Nodes of opacity below kFaint are markers
// the player cannot see and count as not shown.
constexpr int kFaint = 10;
std::optional<engine::Rect> shownBox(const engine::Node& node);
// The window box of the node's own picture alone (a face, without what is drawn over it); none for
// a node with no picture or size of its own.
std::optional<engine::Rect> ownBox(const engine::Node& node);

// Every node a pattern names under `root`: "/"-separated steps, each `name`, `name#tag`, `#tag`,
// `@ClassName` or `*` (any child); a step after "//" matches at any depth. Only shown nodes match.
std::vector<engine::Node*> matchAll(engine::Node* root, const std::string& pattern);

// A node's path from the scene, as the driver writes it ("@MainLayer/@HomeView/root/start").
std::string pathOf(const engine::Node& node);

bool overlaps(const engine::Rect& a, const engine::Rect& b, float margin);
bool inside(const engine::Rect& inner, const engine::Rect& outer, float margin);

}  // namespace hosts
