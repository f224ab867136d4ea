// The touch and time commands on the virtual clock: what the game's listeners receive, and when.
#include <gtest/gtest.h>

#include <cmath>

#include "DriverStage.h"
#include "engine/core/TimedActions.h"

using hosts::testing::DriverStage;
using Events = std::vector<std::string>;

namespace {
// Scripts send touches, drags, keys and waits, and the recorded events are compared with the exact
// frame on which each arrived, written after the "@". A command acts first and then runs its
// frames, at 60 to the second, so the frame numbers add up from one line to the next. The later
// tests cover nodes as targets, misuse of the fingers, a second finger, a drag led by a copy's
// tip, and a game that ends in mid-script.
class TouchCommands : public DriverStage {
protected:
    void SetUp() override {
        DriverStage::SetUp();
        recordTouches();
    }
};
}  // namespace

TEST_F(TouchCommands, TapIsDownOneFrameUpThenOneMoreFrame) {
    // The finger lands on frame 0 and lifts on frame 1, and the frame after the lift makes the
    // count 2.
    ASSERT_TRUE(runScript("tap 10 20\n")) << output;
    EXPECT_EQ(events, (Events{"began 10,20 @0", "ended 10,20 @1"}));
    EXPECT_EQ(director()->getFrameCount(), 2u);
}

TEST_F(TouchCommands, DownMoveUpEachActThenRunAFrame) {
    ASSERT_TRUE(runScript("down 1 2\nmove 3 4\nup 5 6\n")) << output;
    EXPECT_EQ(events, (Events{"began 1,2 @0", "moved 3,4 @1", "ended 5,6 @2"}));
    EXPECT_EQ(director()->getFrameCount(), 3u);
}

TEST_F(TouchCommands, WaitRunsWholeFramesAndNothingMore) {
    // 0.5 s at 60 frames a second is 30 frames; a wait of 0 adds none.
    ASSERT_TRUE(runScript("wait 0.5\nwait 0\n")) << output;
    EXPECT_EQ(director()->getFrameCount(), 30u);
    EXPECT_NEAR(director()->getTotalTime(), 0.5, 1e-9);
}

TEST_F(TouchCommands, DragMovesEveryFrameAndEndsOnTheTarget) {
    // 0.05 s is three frames, so each step is a third of the way, (10, 20). With one frame for
    // landing and one for lifting the count is 1 + 3 + 1 = 5.
    ASSERT_TRUE(runScript("drag 0 0 30 60 0.05\n")) << output;  // three frames of movement
    EXPECT_EQ(events, (Events{"began 0,0 @0", "moved 10,20 @1", "moved 20,40 @2", "moved 30,60 @3",
                              "ended 30,60 @4"}));
    EXPECT_EQ(director()->getFrameCount(), 5u);
}

TEST_F(TouchCommands, ZeroSecondDragStillMovesOnce) {
    // No time means no frames of movement by the sum above, yet one move is still sent, so the
    // finger does not lift at a place it never moved to.
    ASSERT_TRUE(runScript("drag 0 0 8 8 0\n")) << output;
    EXPECT_EQ(events, (Events{"began 0,0 @0", "moved 8,8 @1", "ended 8,8 @2"}));
}

TEST_F(TouchCommands, TapNodeHitsTheWorldCentreThroughTransformedParents) {
    engine::Node* panel = box(scene, "panel", {100, 100}, {200, 100});
    panel->setScale(2);
    box(panel, "button", {150, 50}, {10, 10});  // panel space; the panel's corner is at (-100, 0)
    // From the corner (-100, 0) the button's position is doubled by the panel's scale: -100 + 2 *
    // 150 = 200 and 0 + 2 * 50 = 100.
    ASSERT_TRUE(runScript("tapnode panel/button\n")) << output;
    EXPECT_EQ(events, (Events{"began 200,100 @0", "ended 200,100 @1"}));
}

TEST_F(TouchCommands, DownNodeLeavesTheFingerOnTheCentreForTheLinesAfterIt) {
    box(scene, "knob", {40, 70});
    // Landing takes frame 0 and the wait frames 1 to 3, so the move comes on frame 4. Nothing is
    // sent while the finger rests.
    ASSERT_TRUE(runScript("downnode knob\nwait 0.05\nmove 45 75\nup 45 75\n")) << output;
    EXPECT_EQ(events, (Events{"began 40,70 @0", "moved 45,75 @4", "ended 45,75 @5"}));
}

TEST_F(TouchCommands, DragNodeToAPointAndToAnotherNode) {
    box(scene, "from", {10, 10});
    box(scene, "to", {50, 90})->setVisible(false);  // a hidden target is still a place to go
    // Each drag takes three frames, so the second starts on frame 3. It starts from (10, 10)
    // again, because no listener here moves the node along with the finger.
    ASSERT_TRUE(runScript("dragnode from 30 50 0\ndragnode from to 0\n")) << output;
    EXPECT_EQ(events, (Events{"began 10,10 @0", "moved 30,50 @1", "ended 30,50 @2", "began 10,10 @3",
                              "moved 50,90 @4", "ended 50,90 @5"}));
}

TEST_F(TouchCommands, TouchingAMissingOrHiddenNodeFailsAndStopsTheScript) {
    engine::Node* panel = box(scene, "panel", {100, 100});
    box(panel, "button", {5, 5});
    // Only the parent is hidden; the button's own flag stays on, so the check has to look at its
    // ancestors too.
    panel->setVisible(false);
    box(scene, "shown", {50, 50});
    struct Case {
        const char* script;
        const char* message;
    };
    // The `tap` lines after the failing ones would leave events if the script went on. The third
    // case has a good start and a missing target, and still expects no events, so the target is
    // looked up before the finger lands.
    for (const Case& c : {Case{"tapnode panel/button\ntap 1 1\n",
                               "ERROR line 1: tapnode panel/button (\"panel/button\" is hidden"},
                          Case{"wait 0\ndragnode nothing 0 0 1\ntap 1 1\n", "ERROR line 2: dragnode nothing"},
                          Case{"dragnode shown ghost 1\n", "the drag's target"},
                          Case{"downnode panel/button\n", "ERROR line 1: downnode panel/button"}}) {
        SCOPED_TRACE(c.script);
        out.str("");
        events.clear();
        EXPECT_FALSE(runScript(c.script));
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_NE(output.find("0 passed, 1 failed"), std::string::npos) << output;
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(TouchCommands, FingerMisuseFailsTheLine) {
    EXPECT_FALSE(runScript("down 1 1\ndown 2 2\nup 1 1\n"));
    EXPECT_NE(output.find("ERROR line 2: down 2 2 (the finger is already down)"), std::string::npos)
        << output;
    EXPECT_EQ(events, (Events{"began 1,1 @0"}));

    out.str("");
    // The script above stopped with its finger down, but this one is told the finger is up: finger
    // state does not carry over from one run to the next.
    EXPECT_FALSE(runScript("move 1 1\n"));
    EXPECT_NE(output.find("ERROR line 1: move 1 1 (the finger is not down)"), std::string::npos) << output;
}

TEST_F(TouchCommands, ASecondFingerIsATouchOfItsOwnAndIsCheckedLikeTheFirst) {
    // The "#1" marks the second finger's events. Its move and lift fall between those of the
    // first, so each finger has to keep its own state and position.
    ASSERT_TRUE(runScript("down 1 2\ndown2 3 4\nmove2 5 6\nmove 7 8\nup2 5 6\nup 7 8\n")) << output;
    EXPECT_EQ(events, (Events{"began 1,2 @0", "began 3,4 #1 @1", "moved 5,6 #1 @2", "moved 7,8 @3",
                              "ended 5,6 #1 @4", "ended 7,8 @5"}));

    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c :
         {Case{"down2 1 1\ndown2 2 2\n", "ERROR line 2: down2 2 2 (finger 2 is already down)"},
          Case{"down 1 1\nmove2 1 1\n", "ERROR line 2: move2 1 1 (finger 2 is not down)"},
          Case{"up2 1 1\n", "ERROR line 1: up2 1 1 (finger 2 is not down)"}}) {
        out.str("");
        EXPECT_FALSE(runScript(c.script)) << c.script;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
}

TEST_F(TouchCommands, DragTipBringsTheCopysTipOverEachTargetInFingerSizedSteps) {
    // Like the game, a copy "drop_view" shows when the finger lands, growing for half a second; its
    // tip sits at (-0.3 w sx, +0.3 h sy) from the finger.
    box(scene, "tool", {100, 100});
    box(scene, "a", {100, 300});
    box(scene, "b", {300, 300})->setVisible(false);  // a hidden target is still a place to pass
    engine::Node* copy = nullptr;
    auto* lands = engine::TouchListener::create();
    // Returning false leaves the later moves to the other listener. The copy has to exist by the
    // first move, where its size and scale are read.
    lands->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        copy = box(scene, "drop_view", {0, 0}, {100, 50});
        copy->setScale(1);
        copy->runAction(engine::ScaleTo::create(0.5, 2));
        return false;
    };
    director()->getEventDispatcher().addListenerWithFixedPriority(lands, -1);
    std::vector<engine::Vec2> fingers;
    std::vector<engine::Vec2> tips;
    auto* follows = engine::TouchListener::create();
    follows->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        fingers.push_back(touch->getLocation());
        return true;
    };
    follows->onTouchMoved = [&](engine::Touch* touch, engine::Event*) {
        engine::Vec2 at = touch->getLocation();
        fingers.push_back(at);
        engine::Size size = copy->getContentSize();
        // With a 100x50 copy the tip is (-30, 15) from the finger at scale 1 and (-60, 30) at
        // scale 2. An aim worked out once from the starting scale would therefore miss as the copy
        // grows.
        tips.push_back(at + engine::Vec2(-0.3f * size.width * copy->getScaleX(),
                                         0.3f * size.height * copy->getScaleY()));
    };
    director()->getEventDispatcher().addListenerWithFixedPriority(follows, 0);

    ASSERT_TRUE(runScript("dragtip tool -0.3 0.3 a b\n")) << output;
    ASSERT_GE(fingers.size(), 3u);
    EXPECT_EQ(fingers.front(), engine::Vec2(100, 100));
    for (std::size_t i = 1; i < fingers.size(); ++i) {
        engine::Vec2 step = fingers[i] - fingers[i - 1];
        // Ten units is the longest step allowed; the extra 0.001 takes up float rounding.
        EXPECT_LE(std::hypot(step.x, step.y), 10.001f) << i;
    }
    // The tip need only come within half a unit of the target on some move, since the drag goes on
    // from `a` to `b`.
    auto passes = [&](engine::Vec2 target) {
        for (engine::Vec2 tip : tips)
            if (std::hypot(tip.x - target.x, tip.y - target.y) < 0.5f) return true;
        return false;
    };
    EXPECT_TRUE(passes({100, 300}));
    EXPECT_TRUE(passes({300, 300}));
    EXPECT_LT(std::hypot(tips.back().x - 300, tips.back().y - 300), 0.5f)
        << "it lifts with the tip on the last";
    EXPECT_EQ(events.back().rfind("ended", 0), 0u) << events.back();
}

TEST_F(TouchCommands, KeyBackPressesAndReleasesCodeSix) {
    recordKeys();
    ASSERT_TRUE(runScript("key back\n")) << output;
    // Unlike a tap, the press and the release share frame 0, and a single frame follows them.
    EXPECT_EQ(events, (Events{"pressed 6 @0", "released 6 @0"}));
    EXPECT_EQ(director()->getFrameCount(), 1u);
}

TEST_F(TouchCommands, AGameThatEndsStopsTheScript) {
    // The game ends after about three frames, long before the 60 of the wait. The wait is cut
    // short without an error, and it is the next line that fails.
    scene->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 0.05f, "end");
    EXPECT_FALSE(runScript("wait 1\ntap 1 1\n"));
    EXPECT_LT(director()->getFrameCount(), 10u);
    EXPECT_NE(output.find("ERROR line 2: tap 1 1 (the game has ended)"), std::string::npos) << output;
    EXPECT_TRUE(events.empty());
}

TEST_F(TouchCommands, EndingOnTheLastLineIsNoFailure) {
    scene->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 0.05f, "end");
    // The same early end, but with no line left to run, so the script still passes.
    EXPECT_TRUE(runScript("wait 1\n")) << output;
}
