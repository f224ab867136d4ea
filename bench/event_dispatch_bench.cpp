// How touch dispatch and node removal scale with the number of listeners.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
// `count` nodes, each with a scene-graph listener that does not claim, in groups of 100 of mixed z
// under one scene; every tenth listener is a fixed one instead, on either side of the scene graph.
struct ListenerScene {
    explicit ListenerScene(int count) {
        Director* d = Director::getInstance();
        d->reset();
        scene = Scene::create();
        d->runWithScene(scene);
        EventDispatcher& events = d->getEventDispatcher();
        Node* group = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % 100 == 0) {
                group = Node::create();
                scene->addChild(group, i % 3 - 1);
            }
            Node* leaf = Node::create();
            group->addChild(leaf, i % 7 - 3);
            leaves.push_back(leaf);
            auto* l = TouchListener::create();
            l->onTouchBegan = [](Touch*, Event*) { return false; };
            if (i % 10 == 9)
                events.addListenerWithFixedPriority(l, i % 20 == 9 ? -1 - i : i);
            else
                events.addListenerWithSceneGraphPriority(l, leaf);
        }
        d->stepFrame(0);
    }
    ~ListenerScene() { Director::getInstance()->reset(); }
    Scene* scene = nullptr;
    std::vector<Node*> leaves;
};
}  // namespace

// A tap that no listener claims, so every listener is asked; the tree does not change between taps.
static void BM_TapWithListeners(benchmark::State& state) {
    ListenerScene stage(int(state.range(0)));
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        events.touchBegan(0, {100, 100});
        events.touchEnded(0, {100, 100});
    }
}
BENCHMARK(BM_TapWithListeners)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A tap after one node of the tree moved in front: the order is worked out again.
static void BM_TapAfterReorder(benchmark::State& state) {
    ListenerScene stage(int(state.range(0)));
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    int z = 0;
    for (auto _ : state) {
        stage.leaves.front()->setLocalZOrder(++z);
        events.touchBegan(0, {100, 100});
        events.touchEnded(0, {100, 100});
    }
}
BENCHMARK(BM_TapAfterReorder)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Removing every listening node of the tree, one by one, each with clean-up.
static void BM_RemoveListeningNodes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            ListenerScene stage(int(state.range(0)));
            state.ResumeTiming();
            for (Node* leaf : stage.leaves)
                leaf->removeFromParent();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveListeningNodes)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
