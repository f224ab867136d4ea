// One frame of a busy screen: a 5,000-node tree with 2,000 running actions and 200 touch listeners.
#include <benchmark/benchmark.h>

#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/core/TimedActions.h"

using namespace engine;

namespace {
// Builds the tree on the shared Director and resets it when destroyed, so each benchmark starts
// from the same state. Nothing here renders, so the times cover updating and dispatch, not
// drawing.
struct BusyScene {
    BusyScene() {
        Director* d = Director::getInstance();
        d->reset();
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        // 50 groups of 99 leaves + the groups themselves + the scene's children ≈ 5,000 nodes.
        int actions = 0, listeners = 0;
        for (int g = 0; g < 50; ++g) {
            Node* group = Node::create();
            scene->addChild(group, g % 3);
            for (int i = 0; i < 99; ++i) {
                Node* leaf = Node::create();
                leaf->setContentSize({64, 64});
                leaf->setPosition(float(i * 7 % 680), float(g * 20));
                group->addChild(leaf, i % 5);
                // Even i gives 50 leaves a group, so 2,000 is reached after 40 groups and the last
                // ten have no actions.
                if (actions < 2000 && i % 2 == 0) {
                    // A round lasts 1.5 s and undoes its own move, so positions stay bounded
                    // however many frames run; only the rotation grows, by 30 each round.
                    leaf->runAction(RepeatForever::create(
                        Sequence::create({MoveBy::create(0.5, {10, 0}), RotateBy::create(0.5, 30),
                                          MoveBy::create(0.5, {-10, 0})})));
                    ++actions;
                }
                if (listeners < 200 && i % 20 == 0) {
                    auto* l = TouchListener::create();
                    l->setSwallowTouches(true);
                    // Returning false leaves the touch unclaimed, so swallowing never takes effect
                    // and the next listener is still asked.
                    l->onTouchBegan = [](Touch*, Event*) { return false; };
                    d->getEventDispatcher().addListenerWithSceneGraphPriority(l, leaf);
                    ++listeners;
                }
            }
        }
        for (; listeners < 200; ++listeners) {
            auto* l = TouchListener::create();
            l->onTouchBegan = [](Touch*, Event*) { return false; };
            d->getEventDispatcher().addListenerWithFixedPriority(l, -1 - listeners);
        }
        // A zero-length frame keeps first-frame work out of the timing without moving the actions
        // on.
        d->stepFrame(0);
    }
    ~BusyScene() { Director::getInstance()->reset(); }
};
}  // namespace

static void BM_FrameTick(benchmark::State& state) {
    BusyScene busy;
    Director* d = Director::getInstance();
    // The fixed step makes the simulated time per iteration independent of the real time; 90
    // iterations make one round of the actions.
    for (auto _ : state)
        d->stepFrame(1.0 / 60);
}
BENCHMARK(BM_FrameTick)->Unit(benchmark::kMicrosecond);

// A tap that no listener claims: every one of the 200 listeners is asked, in order.
static void BM_UnclaimedTap(benchmark::State& state) {
    BusyScene busy;
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        events.touchBegan(0, {100, 100});
        // Ends the touch so that the next iteration can begin id 0 anew.
        events.touchEnded(0, {100, 100});
    }
}
BENCHMARK(BM_UnclaimedTap)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
