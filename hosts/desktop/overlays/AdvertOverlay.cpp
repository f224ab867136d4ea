/*
 * Builds the dimmed backdrop and the card with its heading, text and close button, then installs
 * one touch listener for the whole overlay. The card is sized from the window and its contents are
 * placed from the card's size, all once in init().
 */
#include "hosts/desktop/overlays/AdvertOverlay.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "hosts/overlay/OverlayKit.h"

namespace hosts {

namespace {
constexpr engine::Color4B kDim{0, 0, 0, 170};
constexpr engine::Color4B kCard{250, 247, 238, 255};
constexpr engine::Color4B kCloseButton{205, 60, 60, 255};
constexpr engine::Color3B kInk{45, 45, 70};
constexpr engine::Color3B kWhite{255, 255, 255};
}  // namespace

bool AdvertOverlay::init(const std::string& title, const std::string& line, std::function<void()> closed) {
    closed_ = std::move(closed);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    addChild(overlay::solidBox(win, kDim));

    // A window 400 points wide gives a card of 320, placed at x = (400 − 320) / 2 = 40.
    engine::Size cardSize{win.width * 0.8f, win.height * 0.45f};
    card_ = overlay::solidBox(cardSize, kCard);
    card_->setPosition((win.width - cardSize.width) / 2, (win.height - cardSize.height) / 2);
    addChild(card_.get());

    float text = overlay::textSize();
    engine::Label* heading = overlay::caption(title, text * 1.4f, kInk, cardSize.width * 0.7f);
    heading->setPosition(cardSize.width / 2, cardSize.height * 0.78f);
    card_->addChild(heading);
    engine::Label* body = overlay::caption(line, text, kInk, cardSize.width * 0.85f);
    body->setPosition(cardSize.width / 2, cardSize.height * 0.55f);
    card_->addChild(body);

    // The button never gets smaller than 44 points: a window 400 wide would give 36 and gets 44,
    // one 600 wide gets 54.
    float side = std::max(44.0f, win.width * 0.09f);
    close_ = overlay::solidBox({side, side}, kCloseButton);
    close_->setName("close");
    close_->setPosition(cardSize.width - side * 1.2f, cardSize.height - side * 1.2f);
    engine::Label* cross = overlay::caption("X", side * 0.6f, kWhite);
    cross->setPosition(side / 2, side / 2);
    close_->addChild(cross);
    card_->addChild(close_.get());

    overlay::listenForTouches(
        this, overlay::kModalTouchPriority, [](engine::Vec2) { return true; },
        [this](engine::Vec2 at) {
            if (!overlay::contains(*close_, at)) return;
            // The callback is a member, so it runs before removeFromParent(), which may release
            // this overlay.
            if (closed_) closed_();
            removeFromParent();
        });
    return true;
}

}  // namespace hosts
