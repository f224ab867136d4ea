#pragma once
// The rewarded-video stand-in: an advert card whose bar fills over kWatchSeconds. Watched to the end
// it closes by itself and reports a full viewing; the close button ends it early without a reward.
#include <functional>

#include "hosts/desktop/overlays/AdvertOverlay.h"

namespace hosts {

class RewardVideoOverlay : public AdvertOverlay {
public:
    static constexpr float kWatchSeconds = 5;

    // `finished(watched)` runs once, as the overlay goes.
    static RewardVideoOverlay* create(std::function<void(bool watched)> finished) {
        return engine::create<RewardVideoOverlay>(std::move(finished));
    }
    using AdvertOverlay::init;
    bool init(std::function<void(bool watched)> finished);

private:
    void advance(float dt);

    engine::RefPtr<engine::Node> bar_;
    float watched_ = 0;
    std::function<void(bool)> finished_;
};

}  // namespace hosts
