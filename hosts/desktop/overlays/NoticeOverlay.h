#pragma once
// A short line of text at the bottom of the window, inside it with margins and clear of the buttons,
// that fades away by itself: how the desktop host says what it did (a photo saved, a page opened).
// It takes no touch.
#include <string>

#include "engine/core/Node.h"

namespace hosts {

class NoticeOverlay : public engine::Node {
public:
    static constexpr float kShownSeconds = 2.5f;
    // Of the window: the margin below it and the width it may take, centred.
    static constexpr float kMarginShare = 0.012f, kWidthShare = 0.5f;

    static NoticeOverlay* create(const std::string& text) { return engine::create<NoticeOverlay>(text); }
    using Node::init;
    bool init(const std::string& text);
};

}  // namespace hosts
