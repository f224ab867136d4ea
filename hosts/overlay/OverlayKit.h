#pragma once
// Plain pieces for what the hosts draw over the game (advert stand-ins, notices, the review sheet):
// boxes of one colour, captions, and a touch listener that comes before every listener of the game.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace hosts::overlay {

// Above every layer of the game and its loading curtain.
inline constexpr int kOverlayZ = 100000;
// The game's own fixed priorities go down to about -2000; these come first.
inline constexpr int kModalTouchPriority = -3000;
inline constexpr int kBannerTouchPriority = -2500;

// One colour over `size`, anchored at its bottom-left corner; its children keep their own colours.
engine::Sprite* solidBox(engine::Size size, engine::Color4B color);

// The text size that reads well on the current window.
float textSize();
// Text in `colour`, centred on its position; wraps at `width` when that is not 0.
engine::Label* caption(const std::string& text, float fontSize, engine::Color3B colour, float width = 0);

// Whether a point of the window falls inside the node's content.
bool contains(const engine::Node& node, engine::Vec2 world);

// Adds `overlay` to the running scene at kOverlayZ + `zAbove`, replacing an earlier child of the same
// name; false (and nothing added) when no scene runs.
bool attachToScene(engine::Node* overlay, const std::string& name, int zAbove = 0);

// A swallowing touch listener owned by `overlay` (it goes with the node): a touch that `claims`
// accepts at its start is the overlay's, and `ended` learns where it was lifted.
void listenForTouches(engine::Node* overlay, int priority, std::function<bool(engine::Vec2)> claims,
                      std::function<void(engine::Vec2)> ended);

}  // namespace hosts::overlay
