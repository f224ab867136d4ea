#pragma once
// A short line of text near the top of the window that fades away by itself: how the desktop host
// shows what the Android host would have done (a photo saved, an action run).
#include <string>

#include "engine/core/Node.h"

namespace hosts {

class NoticeOverlay : public engine::Node {
public:
    static constexpr float kShownSeconds = 2.5f;

    static NoticeOverlay* create(const std::string& text) { return engine::create<NoticeOverlay>(text); }
    using Node::init;
    bool init(const std::string& text);
};

}  // namespace hosts
