#pragma once
// The monkey's hands: seeded random play written as driver script lines, so that any run can be
// played again as a script. Taps, drags, long presses and pulls, mostly on what shows on the window,
// two fingers at once, the back key, the host's advert events, the app going to the background and
// back (also in the middle of a drag or a curtain), waits, and jumps to any screen.
#include <optional>
#include <random>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace hosts {

class MonkeyMoves {
public:
    explicit MonkeyMoves(unsigned seed) : random_(seed) {}

    // The lines of the next event, each ending in a newline (never none: a touch that finds nowhere
    // to go off the exit button becomes a wait). `mayJump`: whether it may jump to another
    // screen; a jump under an open pop-up would reach a state no player can (a pop-up takes every touch
    // that could change the screen), so the monkey does not jump then.
    std::string next(bool mayJump = true);
    // An event that tries to leave `popup`; `attempt` counts from 0: the back key, then the host
    // closing a video, then a tap on each shown part of the pop-up in turn. Empty once every way has
    // been tried.
    std::string leave(engine::Node& popup, int attempt);

private:
    unsigned below(unsigned n) { return n ? unsigned(random_() % n) : 0; }
    double between(double low, double high) { return low + (high - low) * (random_() / 4294967296.0); }
    bool chance(double p) { return between(0, 1) < p; }

    // Where a finger goes down: mostly the centre of something shown, never the exit button; none
    // after kTouchPointTries points on it.
    static constexpr int kTouchPointTries = 100;
    std::optional<engine::Vec2> touchPoint();
    // The next event, or "" for a touch that found no point.
    std::string pick(bool mayJump);
    engine::Vec2 anywhere();
    std::string seconds(double low, double high);

    std::string tap();
    std::string drag();
    std::string longPress();
    std::string twoFingers();
    std::string hostEvent();
    std::string background(bool mayJump);
    std::string jump();

    std::mt19937 random_;
};

// "X Y" with one decimal.
std::string pointText(engine::Vec2 at);

}  // namespace hosts
