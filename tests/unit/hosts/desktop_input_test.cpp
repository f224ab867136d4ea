// The desktop window's input: SDL events as the game receives them.
#include <gtest/gtest.h>

#include "DriverStage.h"
#include "hosts/desktop/DesktopInput.h"

using Events = std::vector<std::string>;

namespace {
// Feeds hand-built SDL events to one DesktopInput and checks the lines that arrive in events. The
// window is 340 by 512 and the game 680 by 1024 points, so window (10, 12) becomes 10 × 2 = 20
// across and (512 - 12) × 2 = 1000 up.
class DesktopInputs : public hosts::testing::DriverStage {
protected:
    void SetUp() override {
        DriverStage::SetUp();
        director()->setWinSize({680, 1024});
        recordTouches();
        recordKeys();
    }

    // A window of half the points' size, as on a screen smaller than the game.
    hosts::DesktopInput input{
        {[this] { events.push_back("background"); }, [this] { events.push_back("foreground"); },
         [this] { events.push_back("quit"); }},
        340,
        512};

    // SDL_Event is a union, so the member filled has to match the type: motion for a move, button
    // for a press or release. The button argument has no effect on a move.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = button;
            event.button.x = x;
            event.button.y = y;
        }
        input.handle(event);
    }
    void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat;
        input.handle(event);
    }
    void window(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        input.handle(event);
    }
};
}  // namespace

TEST_F(DesktopInputs, TheLeftButtonIsOneFingerInYUpPoints) {
    mouse(SDL_MOUSEMOTION, 5, 5);        // hovering touches nothing
    mouse(SDL_MOUSEBUTTONDOWN, 10, 12);  // window y down → points y up, scaled ×2
    // The right button goes down and up while the left is held; it must neither start a second
    // touch nor end the first.
    mouse(SDL_MOUSEBUTTONDOWN, 20, 20, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEMOTION, 100, 500);
    mouse(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 340, 0);
    mouse(SDL_MOUSEMOTION, 7, 7);
    EXPECT_EQ(events, (Events{"began 20,1000 @0", "moved 200,24 @0", "ended 680,1024 @0"}));
}

TEST_F(DesktopInputs, LosingFocusCancelsTheTouchAndTheLateReleaseIsDropped) {
    mouse(SDL_MOUSEBUTTONDOWN, 10, 12);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    // The cancel already ended the touch at its last place, so this move, the release and a second
    // loss of focus add nothing.
    mouse(SDL_MOUSEMOTION, 20, 20);
    mouse(SDL_MOUSEBUTTONUP, 20, 20);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(events, (Events{"began 20,1000 @0", "cancelled 20,1000 @0"}));
}

TEST_F(DesktopInputs, EscapeIsTheBackKeyAndOtherKeysAreIgnored) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, true);  // auto-repeat
    key(SDL_KEYUP, SDLK_ESCAPE);
    // Space gives no event, while a release of SDLK_AC_BACK reports the same key 6 as Escape, even
    // with no press before it.
    key(SDL_KEYUP, SDLK_SPACE);
    key(SDL_KEYUP, SDLK_AC_BACK);
    EXPECT_EQ(events, (Events{"pressed 6 @0", "released 6 @0", "released 6 @0"}));
}

TEST_F(DesktopInputs, MinimiseAndRestoreAreBackgroundAndForegroundAndClosingQuits) {
    window(SDL_WINDOWEVENT_RESTORED);  // un-maximising is not coming back from the background
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(input.isMinimised());
    // A repeated minimise must not report a second "background"; the restore that follows then
    // gives exactly one "foreground".
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle(quit);
    EXPECT_EQ(events, (Events{"background", "foreground", "quit"}));
}

TEST_F(DesktopInputs, AResizedWindowKeepsTheMouseOnTheSamePoints) {
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 680, 1024);
    // A size of zero leaves no scale to work with, so 680 by 1024 stays in force: the scale is 1
    // and y is 1024 - 12 = 1012.
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0);  // ignored
    mouse(SDL_MOUSEBUTTONDOWN, 10, 12);
    EXPECT_EQ(events, (Events{"began 10,1012 @0"}));
}
