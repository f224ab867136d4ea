/*
 * Builds the banner as a window-wide box with a centred caption, and claims the touches that land
 * on it.
 */
#include "hosts/desktop/overlays/BannerStrip.h"

#include "engine/core/Director.h"
#include "hosts/overlay/OverlayKit.h"

namespace hosts {

bool BannerStrip::init(float height) {
    engine::Size size{engine::Director::getInstance()->getWinSize().width, height};
    setContentSize(size);
    addChild(overlay::solidBox(size, {60, 60, 75, 255}));
    // The caption is capped at 60% of the strip, 30 for a height of 50.
    engine::Label* text =
        overlay::caption("Advert banner", std::min(overlay::textSize(), height * 0.6f), {235, 235, 235});
    text->setPosition(size.width / 2, size.height / 2);
    addChild(text);
    // A hidden strip must not claim touches, or it would block the game beneath it.
    overlay::listenForTouches(
        this, overlay::kBannerTouchPriority,
        [this](engine::Vec2 at) { return isVisible() && overlay::contains(*this, at); }, [](engine::Vec2) {});
    return true;
}

}  // namespace hosts
