// Until the window and the headless driver exist, the program runs the game's frame loop for one
// second of virtual time.
#include "app/AppDelegate.h"
#include "engine/core/Director.h"

int main() {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    auto* director = engine::Director::getInstance();
    for (int frame = 0; frame < 60; ++frame) director->stepFrame(director->getAnimationInterval());
    director->reset();
    return 0;
}
