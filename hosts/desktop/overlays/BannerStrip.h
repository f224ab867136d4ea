#pragma once
// The banner stand-in: a strip across the bottom of the window, as tall as the height the host
// reports. Touches on it are the banner's and never reach the game.
#include "engine/core/Node.h"

namespace hosts {

class BannerStrip : public engine::Node {
public:
    static BannerStrip* create(float height) { return engine::create<BannerStrip>(height); }
    using Node::init;
    bool init(float height);
};

}  // namespace hosts
