#pragma once
// What the driver reads off a node: its class, its picture, text and percent where it has them,
// whether it is shown, and where it sits on the window.
#include <optional>
#include <string>

#include "engine/core/Node.h"

namespace hosts {

// The demangled C++ class name without its namespace ("Sprite", "HomeView").
std::string className(const engine::Node& node);

// A sprite's texture file, or an image button's normal picture.
std::optional<std::string> pictureOf(const engine::Node& node);
// A label's string.
std::optional<std::string> textOf(const engine::Node& node);
// A progress bar's percent.
std::optional<float> percentOf(const engine::Node& node);

// True when `picture` is `file` or ends in "/file" (a path step names only the file).
bool pictureIsFile(const std::string& picture, const std::string& file);

// The node and every ancestor visible.
bool isShown(const engine::Node& node);

// World position of the anchor point, and of the centre of the content.
engine::Vec2 worldAnchor(const engine::Node& node);
engine::Vec2 worldCentre(const engine::Node& node);

}  // namespace hosts
