/*
 * Checks how actions change nodes over time: sequences, repeats, easing, turning, and stopping or
 * starting work from inside a callback. Actions are attached to nodes in the scene and advance
 * when the test steps frames of 1/60 s, so a duration maps to a known number of steps. Most tests
 * compare a node's state after a given time. Where order matters, callbacks note the director's
 * frame count, which shows on which frame each one ran.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Stage.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"

using namespace engine;
using Actions = engine::testing::Stage;

namespace {
// Records the frame on which each call-back ran.
struct Timeline {
    std::vector<std::pair<std::string, unsigned long long>> events;
    // The callback keeps a pointer to this timeline, so the timeline must outlive the action.
    CallFunc* mark(std::string name) {
        return CallFunc::create(
            [this, name] { events.emplace_back(name, Director::getInstance()->getFrameCount()); });
    }
};
}  // namespace

TEST_F(Actions, SequenceRunsCallbacksOnTheirFrameExactlyOnce) {
    Timeline tl;
    Node* n = Node::create();
    scene->addChild(n);
    unsigned long long start = director()->getFrameCount();
    n->runAction(Sequence::create({tl.mark("zero"), DelayTime::create(0.3), tl.mark("a"),
                                   DelayTime::create(1.0), tl.mark("b"), tl.mark("c")}));
    // 180 frames, well past the 1.3 s the delays add up to, so a callback that ran twice would
    // show in the count.
    seconds(3);
    ASSERT_EQ(tl.events.size(), 4u);
    // A frame's step happens before its count is bumped: the k-th tick after the call sees count start+k-1.
    EXPECT_EQ(tl.events[0].second - start, 0u);
    EXPECT_EQ(tl.events[1].second - start, 17u);  // 18th tick = 0.3 s
    EXPECT_EQ(tl.events[2].second - start, 77u);  // 78th tick = 1.3 s
    // Instant steps that follow each other do not cost a frame.
    EXPECT_EQ(tl.events[3].second, tl.events[2].second);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, EndStatesAreExactAfterTheDuration) {
    Node* n = Node::create();
    scene->addChild(n);
    n->setPosition(10, 10);
    n->setOpacity(0);
    n->runAction(Spawn::create({MoveTo::create(0.5, {110, 60}), ScaleTo::create(0.25, 2, 3),
                                RotateBy::create(1.0, 450), FadeIn::create(0.7)}));
    // 15 frames, exactly the length of the scaling, while the other three actions are still under
    // way.
    seconds(0.25);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3);
    // Brings the total to 1.25 s, beyond the longest action, so overshoot past an end would show.
    seconds(1.0);
    EXPECT_EQ(n->getPosition(), Vec2(110, 60));
    // The angle is kept as turned, not folded down to 90.
    EXPECT_FLOAT_EQ(n->getRotation(), 450);
    EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(Actions, RepeatAndRepeatForeverCountRounds) {
    Node* n = Node::create();
    scene->addChild(n);
    int repeats = 0, forever = 0;
    n->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++repeats; })}), 3));
    n->runAction(RepeatForever::create(
        Sequence::create({CallFunc::create([&] { ++forever; }), DelayTime::create(0.1)})));
    seconds(1.0);
    EXPECT_EQ(repeats, 3);
    // Rounds start at 0, 0.1, ..., 1.0 s: the overshoot of each round carries into the next.
    EXPECT_EQ(forever, 11);
    Node* m = Node::create();
    scene->addChild(m);
    int instant = 0;
    m->runAction(Repeat::create(CallFunc::create([&] { ++instant; }), 4));
    // Four rounds without duration all fit into a single frame.
    frames(1);
    EXPECT_EQ(instant, 4);
}

TEST_F(Actions, MovesOnOneNodeAddUp) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.0, {100, 0}));
    n->runAction(MoveBy::create(1.0, {0, 50}));
    n->runAction(JumpBy::create(1.0, {20, 0}, 30, 2));
    seconds(1.0);
    // Each action adds its own offset instead of writing an absolute position: 100 from the move
    // plus 20 from the jump.
    EXPECT_NEAR(n->getPositionX(), 120, 1e-3);
    // The jumps are back at their base line by the end, so just the 50 of the second move is left.
    EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
}

TEST_F(Actions, EasesKeepEndpointsAndShapeTheMiddle) {
    struct Case {
        const char* name;
        ActionInterval* (*make)(ActionInterval*);
        float at;     // progress at which to look
        bool beyond;  // the eased value leaves 0..1 there
    };
    Case cases[] = {
        {"back in", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }, 0.2f, true},
        {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }, 0.8f, true},
        {"exponential out",
         [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); }, 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.make(MoveTo::create(1.0, {100, 0})));
        // The looks fall on whole frames: 0.2 s is 12 frames, 0.8 s is 48 and 0.3 s is 18.
        seconds(c.at);
        float x = n->getPositionX();
        // Compares two truths: x must be outside 0 to 100 exactly when the case says so. Back-in
        // dips below 0 early and back-out passes 100 late.
        EXPECT_EQ(x < 0 || x > 100, c.beyond) << x;
        if (!c.beyond) {
            // Linear motion would be at 30 here.
            EXPECT_GT(x, 100 * c.at);  // ahead of linear
        }
        // Runs beyond the end of the move, where each ease must land on the target itself.
        seconds(1.0);
        EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    }
}

TEST_F(Actions, CallbackThatRemovesItsNodeEndsTheSequenceSafely) {
    int after = 0;
    // A weak reference does not keep the node alive, so it can show that removal really freed it.
    WeakRef<Node> weak;
    {
        Node* n = Node::create();
        weak = n;
        scene->addChild(n);
        n->runAction(Sequence::create(
            {DelayTime::create(0.1), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    }
    seconds(0.5);
    EXPECT_EQ(weak.get(), nullptr);
    // The callback comes after the removal in the sequence and must not run once the node is gone.
    EXPECT_EQ(after, 0);
}

TEST_F(Actions, StopAllFromInsideACallbackStopsTheRestAndKeepsNewActions) {
    Node* n = Node::create();
    scene->addChild(n);
    int later = 0;
    n->runAction(Sequence::create({CallFunc::create([&] {
                                       // Stops the sequence this callback belongs to as well as
                                       // the delayed one added below. The move is started
                                       // afterwards and must survive, even though the stopped
                                       // sequence is still in the middle of its step.
                                       n->stopAllActions();
                                       n->runAction(MoveTo::create(0.1, {5, 5}));
                                   }),
                                   CallFunc::create([&] { ++later; })}));
    n->runAction(Sequence::create({DelayTime::create(0.2), CallFunc::create([&] { ++later; })}));
    seconds(0.5);
    // Both stopped sequences would raise this counter, so zero covers the two of them.
    EXPECT_EQ(later, 0);
    EXPECT_EQ(n->getPosition(), Vec2(5, 5));
}

TEST_F(Actions, TagsFindAndStopOneAction) {
    Node* n = Node::create();
    scene->addChild(n);
    Action* a = n->runAction(MoveBy::create(1, {10, 0}));
    a->setTag(1101);
    n->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(n->getActionByTag(1101), a);
    n->stopActionByTag(1101);
    EXPECT_EQ(n->getActionByTag(1101), nullptr);
    seconds(1);
    // The move was stopped before its first frame, so the node has not shifted, while the untagged
    // turn completes.
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    EXPECT_FLOAT_EQ(n->getRotation(), 90);
}

TEST_F(Actions, ShortestTurnAndInstantVisibility) {
    Node* n = Node::create();
    scene->addChild(n);
    n->setRotation(350);
    n->runAction(Sequence::create({RotateTo::create(0.5, 20), Hide::create()}));
    seconds(0.25);
    // From 350 to 20 the short way is 30 degrees forward, so half of it gives 365.
    EXPECT_NEAR(n->getRotation(), 365, 1.0);  // on through 360, not back through 180
    seconds(0.3);
    // Folds the angle into one turn, so 380 and 20 are both accepted.
    EXPECT_NEAR(std::fmod(n->getRotation() + 360, 360), 20, 1e-3);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(Actions, TurnsTheShortWayFromAndToAnyAngle) {
    struct Case {
        float from, to;
        float halfTurn;  // how far it has turned at half time; negative is anticlockwise
    };
    // 600 faces the same way as -120, so half the turn is -60; -600 mirrors that. 720 faces as 0,
    // so 30 is reached by +30. -710 faces as 10, so reaching 0 takes -10.
    for (const Case& c : {Case{0, 600, -60}, Case{0, -600, 60}, Case{720, 30, 15}, Case{-710, 0, -5}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        Node* n = Node::create();
        scene->addChild(n);
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1.0, c.to));
        seconds(0.5);
        // The remainder folds the difference into -180 to 180, so whole turns in how the angle is
        // stored do not matter.
        EXPECT_NEAR(std::remainder(n->getRotation() - c.from, 360.0f), c.halfTurn, 1e-2);
        seconds(0.5);
        EXPECT_NEAR(std::remainder(n->getRotation() - c.to, 360.0f), 0, 1e-3) << "ends facing the target";
    }
}

TEST_F(Actions, WorkStartedFromAnotherNodesCallbackBeginsNextFrameWhateverTheNodeOrder) {
    // The ticker walks `early`, `caller`, `late` in that order: work the caller starts on either
    // neighbour must first step in the next frame.
    Node* early = Node::create();
    Node* caller = Node::create();
    Node* late = Node::create();
    for (Node* n : {early, caller, late})
        scene->addChild(n);
    std::vector<std::pair<std::string, unsigned long long>> steps;
    auto record = [&steps](const std::string& who) {
        steps.emplace_back(who, Director::getInstance()->getFrameCount());
    };
    // An endless action keeps this node in the ticker's walk from the start, as the matching one
    // does for `late`, so the new work joins nodes that are already being stepped.
    early->runAction(RepeatForever::create(DelayTime::create(1)));
    caller->runAction(
        Sequence::create({DelayTime::create(0.05), CallFunc::create([&] {
                              early->runAction(CallFunc::create([&] { record("early action"); }));
                              late->runAction(CallFunc::create([&] { record("late action"); }));
                              // A delay of 0 still means the next frame, not the current one.
                              late->scheduleOnce([&](float) { record("late schedule"); }, 0, "once");
                              record("caller");
                          })}));
    late->runAction(RepeatForever::create(DelayTime::create(1)));
    // The caller's delay ends after about 3 frames, which leaves time for the work it starts.
    frames(6);
    // Exactly one entry for each of the four, so nothing ran twice or was lost.
    ASSERT_EQ(steps.size(), 4u);
    auto frameOf = [&](const std::string& who) {
        for (auto& [name, frame] : steps)
            if (name == who) return frame;
        // An unknown name gives 0, which cannot equal the caller's frame plus one.
        return 0ull;
    };
    EXPECT_EQ(frameOf("early action"), frameOf("caller") + 1);
    EXPECT_EQ(frameOf("late action"), frameOf("caller") + 1);
    EXPECT_EQ(frameOf("late schedule"), frameOf("caller") + 1);
}
