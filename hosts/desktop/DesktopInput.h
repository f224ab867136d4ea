#pragma once
// Turns SDL's window events into the game's input: the left mouse button is one finger (SDL's y-down
// window coordinates become y-up points), Escape is the back key, losing focus cancels the touch,
// minimising sends the app to the background and restoring brings it back, closing quits.
#include <SDL2/SDL.h>

#include <functional>

#include "engine/core/Geometry.h"

namespace hosts {

class DesktopInput {
public:
    struct Handlers {
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        std::function<void()> quit;
    };

    // `windowWidth` × `windowHeight` is the window in SDL's mouse units; points come from the
    // director's window size.
    DesktopInput(Handlers handlers, int windowWidth, int windowHeight);

    void handle(const SDL_Event& event);
    bool isMinimised() const { return minimised_; }

private:
    void handleWindowEvent(const SDL_WindowEvent& event);
    engine::Vec2 toPoints(int x, int y) const;

    Handlers handlers_;
    int windowWidth_, windowHeight_;
    bool fingerDown_ = false;
    bool minimised_ = false;
};

}  // namespace hosts
