/*
 * Adds a filling bar to the advert card and reports one of two outcomes through the same callback.
 * The close button, handled by AdvertOverlay, reports false; advance(), run by the scheduler,
 * reports true once the time is up.
 */
#include "hosts/desktop/overlays/RewardVideoOverlay.h"

#include <algorithm>

#include "hosts/overlay/OverlayKit.h"

namespace hosts {

namespace {
constexpr engine::Color4B kTrack{210, 205, 195, 255};
constexpr engine::Color4B kFill{70, 160, 90, 255};
}  // namespace

bool RewardVideoOverlay::init(std::function<void(bool watched)> finished) {
    finished_ = std::move(finished);
    // finished_ is called unchecked here and in advance(), so it must hold a function.
    if (!AdvertOverlay::init("Rewarded video", "Watch to the end to unlock the item; close it to skip.",
                             [this] { finished_(false); }))
        return false;

    engine::Size cardSize = card()->getContentSize();
    engine::Size trackSize{cardSize.width * 0.8f, std::max(12.0f, cardSize.height * 0.06f)};
    engine::Sprite* track = overlay::solidBox(trackSize, kTrack);
    track->setName("track");
    track->setPosition((cardSize.width - trackSize.width) / 2, cardSize.height * 0.25f);
    card()->addChild(track);
    bar_ = overlay::solidBox(trackSize, kFill);
    bar_->setName("bar");
    bar_->setScaleX(0);
    track->addChild(bar_.get());

    schedule([this](float dt) { advance(dt); }, "watch");
    return true;
}

void RewardVideoOverlay::advance(float dt) {
    watched_ = std::min(kWatchSeconds, watched_ + dt);
    // After 2.5 of the 5 seconds the bar is at scale 0.5.
    bar_->setScaleX(watched_ / kWatchSeconds);
    // Summed float steps may land just short of the end, which the epsilon accepts.
    if (watched_ + engine::kTimeEpsilon < kWatchSeconds) return;
    unschedule("watch");
    finished_(true);
    removeFromParent();
}

}  // namespace hosts
