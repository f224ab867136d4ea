// The desktop and headless hosts come with the renderer; until then the program runs the engine's
// frame loop on an empty scene for a second of virtual time.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

int main() {
    auto* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    for (int frame = 0; frame < 60; ++frame) director->stepFrame(director->getAnimationInterval());
    director->reset();
    return 0;
}
