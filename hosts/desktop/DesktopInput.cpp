/*
 * Feeds SDL events to the engine's event dispatcher and to the owner's callbacks. handle() sorts
 * events by type and passes window events on to handleWindowEvent(). Two flags keep the stream in
 * order: a touch moves or ends only after it began, and the foreground callback runs only after a
 * minimise. The stored window size follows resizes, because toPoints() maps the mouse with it.
 */
#include "hosts/desktop/DesktopInput.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"

namespace hosts {

namespace {
constexpr int kFinger = 0;

engine::EventDispatcher& events() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// The game's code for a key it knows, else 0.
int gameKey(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return engine::kKeyBack;
    if (key == SDLK_p) return engine::kKeyP;
    return 0;
}
}  // namespace

DesktopInput::DesktopInput(Handlers handlers, int windowWidth, int windowHeight)
    : handlers_(std::move(handlers)), windowWidth_(windowWidth), windowHeight_(windowHeight) {}

// Scales window units to points and flips y. With a 400 × 800 window and 200 × 400 points, a click
// at (100, 200) gives x = 100 · 200 / 400 = 50 and y = (800 − 200) · 400 / 800 = 300.
engine::Vec2 DesktopInput::toPoints(int x, int y) const {
    engine::Size points = engine::Director::getInstance()->getWinSize();
    return {float(x) * points.width / float(windowWidth_),
            float(windowHeight_ - y) * points.height / float(windowHeight_)};
}

void DesktopInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A second press while the finger is down is dropped, so each touchBegan is followed
            // by one end or cancel at most.
            if (event.button.button != SDL_BUTTON_LEFT || fingerDown_) return;
            fingerDown_ = true;
            events().touchBegan(kFinger, toPoints(event.button.x, event.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (fingerDown_) events().touchMoved(kFinger, toPoints(event.motion.x, event.motion.y));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !fingerDown_) return;
            fingerDown_ = false;
            events().touchEnded(kFinger, toPoints(event.button.x, event.button.y));
            return;
        case SDL_KEYDOWN:
            // SDL repeats key-down while a key is held; only the first counts as a press.
            if (int key = gameKey(event.key.keysym.sym); key && !event.key.repeat) events().keyPressed(key);
            return;
        case SDL_KEYUP:
            if (int key = gameKey(event.key.keysym.sym)) events().keyReleased(key);
            return;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            return;
        case SDL_QUIT:
            if (handlers_.quit) handlers_.quit();
            return;
        default:
            return;
    }
}

void DesktopInput::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!fingerDown_) return;
            // Cleared along with the cancel, so a later button-up does not end a touch the game
            // has already lost.
            fingerDown_ = false;
            events().cancelAllTouches();
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (minimised_) return;
            minimised_ = true;
            if (handlers_.enterBackground) handlers_.enterBackground();
            return;
        case SDL_WINDOWEVENT_RESTORED:
            // Also sent when a maximised window is restored; only a minimised one comes back.
            if (!minimised_) return;
            minimised_ = false;
            if (handlers_.enterForeground) handlers_.enterForeground();
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Both sizes are divisors in toPoints(), so zero must not be stored.
            if (event.data1 <= 0 || event.data2 <= 0) return;
            windowWidth_ = event.data1;
            windowHeight_ = event.data2;
            return;
        default:
            return;
    }
}

}  // namespace hosts
