// Tool trays: which node a touch picks, taps against pulls, locked tools, homes, boxes and the tap
// feedback.
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "app/layers/UiLayer.h"
#include "engine/core/Director.h"
#include "engine/core/TimedActions.h"
#include "state/locks/VideoFailView.h"

using namespace engine;
using namespace game::testing;

namespace {
// Each test starts with the tray from tray.csb on show, the sound counters at zero and a listener
// that counts the touches no view has taken. The tests then drive the tray with down, move and up
// and read what it recorded: clicks, drag offers and drag ends. Those records pile up, so a test
// that runs several cases on one tray has to clear them between cases.
class Trays : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        tray = show<Tray>("tray.csb");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the tool
        // node without a null check.
        ASSERT_NE(tray->getToolNode(), nullptr);
        // Touches no view takes land here.
        unclaimed = TouchListener::create();
        // Returning false declines the touch, so this listener counts presses without claiming
        // them.
        unclaimed->onTouchBegan = [this](Touch*, Event*) {
            ++unclaimedTouches;
            return false;
        };
        events().addListenerWithFixedPriority(unclaimed.get(), 1);
        // The counts are reset after the tray is shown, so the tests can compare with plain totals
        // such as 0 or 1 instead of taking a baseline.
        audio()->resetCounts();
    }
    void TearDown() override {
        // The callback captures this fixture, so the listener is taken off before the fixture goes
        // away.
        events().removeListener(unclaimed.get());
        ToolkitFixture::TearDown();
    }
    // The default tag of -1 is for tests where the name is enough. The pens share one name, so
    // they are told apart by tag 1 or 2.
    Node* tool(const std::string& name, int tag = -1, const std::string& group = "tool1") {
        return tray->tool(group, name, tag);
    }
    // Down at `from`, one move to `to`, up at `to`.
    void slide(Vec2 from, Vec2 to) {
        down(from);
        move(to);
        up(to);
    }
    static int clickSounds() { return audio()->getEffectStarts("click_btn.mp3"); }

    Tray* tray = nullptr;
    RefPtr<TouchListener> unclaimed;
    int unclaimedTouches = 0;
};
}  // namespace

TEST_F(Trays, ATouchPassesShadowsAndDecorationsToTheTopmostToolBelowThem) {
    struct Case {
        const char* what;
        Vec2 at;
        const char* tool;  // null: no tool, the touch is not taken
        int tag;
    };
    for (const Case& c :
         {Case{"shadow over the duster", {100, 55}, "duster", 1},
          Case{"decoration over the chalk", {300, 100}, "chalk", 1},
          Case{"shadow over the second pen", {300, 250}, "pen", 2},
          Case{"decoration alone", {355, 100}, nullptr, 0}, Case{"empty tray", {600, 900}, nullptr, 0}}) {
        tray->clicks.clear();
        unclaimedTouches = 0;
        tap(c.at);
        // A touch with no tool under it has to do two things: leave the tray without a click and
        // travel on to the listener behind it, exactly once.
        if (!c.tool) {
            EXPECT_TRUE(tray->clicks.empty()) << c.what;
            EXPECT_EQ(unclaimedTouches, 1) << c.what;
            continue;
        }
        // This check is fatal because the next line reads clicks[0].
        ASSERT_EQ(tray->clicks.size(), 1u) << c.what;
        // Nodes are compared by address, so a click on the first pen would not pass for one on the
        // second.
        EXPECT_EQ(tray->clicks[0], tool(c.tool, c.tag)) << c.what;
        EXPECT_EQ(unclaimedTouches, 0) << c.what;
    }
}

TEST_F(Trays, ARefusedDragIsATapWithinFiftyPointsOnEachAxis) {
    // Drop type 1 once on stage: every press offers a drag, which this tray refuses.
    struct Case {
        Vec2 by;
        bool tap;
    };
    const Vec2 start{100, 100};
    int taps = 0;
    // The axes are measured apart: (-50.9, 50.9) is about 72 points away in a straight line and is
    // still a tap, while (-20, -51) is not, because one axis over the limit is enough. As 50.9
    // passes and 51 does not, a fraction above fifty does not count.
    for (const Case& c :
         {Case{{50, 0}, true}, Case{{0, -50}, true}, Case{{-50.9f, 50.9f}, true}, Case{{51, 0}, false},
          Case{{0, 51}, false}, Case{{-20, -51}, false}, Case{{300, 0}, false}}) {
        tray->clicks.clear();
        tray->dropOffers.clear();
        slide(start, start + c.by);
        // The press offers exactly one drag however far the finger then goes; only the click
        // depends on the distance.
        EXPECT_EQ(tray->dropOffers.size(), 1u) << c.by.x << ", " << c.by.y;
        EXPECT_EQ(tray->clicks.size(), c.tap ? 1u : 0u) << c.by.x << ", " << c.by.y;
        // The bool adds 0 or 1. Three of the seven cases are taps, so three click sounds are due
        // at the end and the longer slides must stay silent.
        taps += c.tap;
    }
    EXPECT_EQ(clickSounds(), taps);
}

TEST_F(Trays, OnAPullTrayOnlyAPullOfSixtyScaledPointsAwayFromTheTrayStartsADrag) {
    tray->takeDrags = true;
    tray->setDropType(TOOL_DROP_PULL);
    struct Case {
        const char* what;
        const char* tool;
        const char* group;
        bool vertical;
        Vec2 by;
        bool drags;
    };
    // The threshold is given in design points and scaled to the window, so the cases are built
    // from the scaled value and not from a bare 60.
    const float pull = scaled(60);
    // The passing cases go 0.01 beyond the threshold because adding it to a start position can
    // round in floats; the exact boundary has its own test on a window where the sum is exact. Up
    // is the pull direction of a horizontal tray and left that of a vertical one, so 300 points
    // any other way must do nothing.
    for (const Case& c : {
             Case{"sideways", "duster", "tool1", false, {300, 0}, false},
             Case{"down", "duster", "tool1", false, {0, -300}, false},
             Case{"just short", "duster", "tool1", false, {0, pull - 0.5f}, false},
             Case{"up", "duster", "tool1", false, {0, pull + 0.01f}, true},
             Case{"up, locked", "icon_makeup_meimao", "tool2", false, {0, 300}, false},
             Case{"vertical tray, up", "duster", "tool1", true, {0, 300}, false},
             Case{"vertical tray, left", "duster", "tool1", true, {-pull - 0.01f, 0}, true},
         }) {
        tray->setIsVertical(c.vertical);
        tray->dropOffers.clear();
        tray->clicks.clear();
        Node* pressed = tool(c.tool, -1, c.group);
        Vec2 start = world(pressed);
        down(start);
        // On a pull tray the press alone decides nothing; the offer comes with the move that
        // passes the threshold.
        EXPECT_TRUE(tray->dropOffers.empty()) << c.what << ": no drag on touch-began";
        move(start + c.by);
        EXPECT_EQ(tray->dropOffers.size(), c.drags ? 1u : 0u) << c.what;
        EXPECT_EQ(dropView() != nullptr, c.drags) << c.what;
        up(start + c.by);
        // Neither a finished drag nor a slide that failed to become one may end as a click.
        EXPECT_TRUE(tray->clicks.empty()) << c.what;
        EXPECT_EQ(tray->dropEnds, c.drags ? 1 : 0) << c.what;
        // The counter is set back by hand so that the next case again expects 0 or 1.
        tray->dropEnds = 0;
        // A dropped copy needs time to leave. If it were still there, the next case would find it
        // through dropView() and take it for a drag of its own.
        seconds(0.5);
    }
    EXPECT_EQ(clickSounds(), 0);
    EXPECT_EQ(dropViews(), 0);
}

TEST_F(Trays, ALockedToolWearsABadgeNeverDragsAndATapOffersTheVideo) {
    Node* locked = tool("icon_makeup_meimao", 2, "tool2");
    EXPECT_NE(locked->getChildByName("lock_ad_buy"), nullptr);
    // The duster is the counter-example: the badge must come from the lock and not be put on all
    // tools.
    EXPECT_EQ(tool("duster")->getChildByName("lock_ad_buy"), nullptr);

    tray->takeDrags = true;  // drop type 1: an unlocked tool would drag at once
    tap(world(locked));
    EXPECT_TRUE(tray->dropOffers.empty());
    EXPECT_TRUE(tray->clicks.empty());
    EXPECT_EQ(dropView(), nullptr);
    // The press still sounds like a click although no click is reported to the tray.
    EXPECT_EQ(clickSounds(), 1);
    // The cast gives null for children of other types, which add 0, so the sum is the number of
    // failure pop-ups and a second one would be noticed.
    int failViews = 0;
    for (Node* child : UiLayer::getInstance()->getChildren())
        failViews += dynamic_cast<VideoFailView*>(child) != nullptr;
    EXPECT_EQ(failViews, 1) << "no video is ready: the failure pop-up shows";
}

TEST_F(Trays, ResetPutsEveryToolAtItsOwnHomeAndLeavesToolsWithoutOne) {
    Node* first = tool("pen", 1);
    Node* second = tool("pen", 2);
    // A tool added after the homes were recorded has none.
    Node* late = Node::create();
    late->setName("late");
    tool("pen", 1)->getParent()->addChild(late);
    for (Node* node : {first, second, late}) {
        // Each property a reset may have to restore is spoiled first, with uneven scales and a
        // running action, so that none can pass by having kept its old value.
        node->setPosition(640, 900);
        node->setRotation(45);
        node->setScale(0.3f, 0.6f);
        node->setColor({10, 20, 30});
        node->setOpacity(0);
        node->setVisible(false);
        node->runAction(MoveBy::create(1, {100, 0}));
    }
    frames(2);
    // The place is read after two frames of the one-second move. The reset must stop the move
    // right there: if it went on during the 30 frames below, the position would no longer match.
    Vec2 lateAt = late->getPosition();

    tray->onInitTool();
    frames(30);
    struct Home {
        Node* node;
        Vec2 position;
        float rotation, scale;
    };
    // A home keeps the tilt and size from the layout, not neutral values: the first pen returns to
    // 10 degrees at scale 1, the second to -10 degrees at scale 1.5.
    for (const Home& home : {Home{first, {100, 300}, 10, 1}, Home{second, {300, 300}, -10, 1.5f}}) {
        EXPECT_EQ(home.node->getPosition(), home.position) << home.node->getTag();
        EXPECT_FLOAT_EQ(home.node->getRotation(), home.rotation) << home.node->getTag();
        EXPECT_FLOAT_EQ(home.node->getScaleX(), home.scale) << home.node->getTag();
        EXPECT_FLOAT_EQ(home.node->getScaleY(), home.scale) << home.node->getTag();
        EXPECT_EQ(home.node->getColor(), Color3B::white()) << home.node->getTag();
    }
    // Being shown, being opaque and having no running action do not depend on a home, so the late
    // node is checked along with the pens.
    for (Node* node : {first, second, late}) {
        EXPECT_TRUE(node->isVisible());
        EXPECT_EQ(node->getOpacity(), 255);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(late->getPosition(), lateAt) << "no home: it keeps its place";
    EXPECT_FLOAT_EQ(late->getRotation(), 45);
}

TEST_F(Trays, ResetShowsEveryBoxClosedWithTheClosedFacesShadow) {
    Node* open = tool("box_kai", 6, "tool2");
    Node* closed = tool("box_guan", 7, "tool2");
    // A box face and its shadow share a tag, 6 for the open face and 7 for the closed one, which
    // is how the right shadow is found.
    Node* openShadow = tray->tool("tool2", "yingzi", 6);
    Node* closedShadow = tray->tool("tool2", "yingzi", 7);
    // The layout starts with the open face showing. These checks make sure that the reset has
    // something to change.
    ASSERT_TRUE(open->isVisible() && openShadow->isVisible());
    ASSERT_FALSE(closed->isVisible() || closedShadow->isVisible());

    tray->onInitTool();
    EXPECT_FALSE(open->isVisible());
    EXPECT_FALSE(openShadow->isVisible());
    EXPECT_TRUE(closed->isVisible());
    EXPECT_TRUE(closedShadow->isVisible());
    EXPECT_TRUE(tool("duster")->isVisible()) << "other tools are no boxes";
}

TEST_F(Trays, TapFeedbackMovesTheClickNodeAndHidesItsShadow) {
    Node* pen = tool("pen", 2);
    Node* shadow = tray->tool("tool1", "yingzi", 2);
    tray->setClickNode(pen);

    tray->onToolClickJump();
    seconds(0.25);
    // The second pen rests at a height of 300, so the hop must have lifted it by more than 40
    // points after 0.25 s.
    EXPECT_GT(pen->getPositionY(), 300 + 40) << "half way through the hop, near its top";
    EXPECT_FALSE(shadow->isVisible());
    // Together with the first wait this makes 0.55 s, just past the 0.5 s hop.
    seconds(0.3);
    EXPECT_EQ(pen->getPosition(), Vec2(300, 300));
    EXPECT_TRUE(shadow->isVisible()) << "the shadow comes back after 0.5 s";

    tray->onToolClickMove();
    seconds(0.25);
    // Unlike the hop, the move does not come back: after 0.25 s the pen stands 30 points higher,
    // at 330, and its shadow stays hidden.
    EXPECT_EQ(pen->getPosition(), Vec2(300, 330));
    EXPECT_FALSE(shadow->isVisible());

    tray->onInitTool();
    // The shadow is shown by hand so that the check after the shake proves that the shake itself
    // hides it.
    shadow->setVisible(true);
    tray->setClickNode(pen);
    tray->onToolClickShake();
    EXPECT_FALSE(shadow->isVisible());
    // The pen is looked at each half second, when it should be at the end of a turn, with the
    // sides alternating.
    for (float rotation : {-15.0f, 15.0f, -15.0f, 15.0f}) {
        seconds(0.5);
        EXPECT_NEAR(pen->getRotation(), rotation, 1.01f);  // within a frame of the turn
    }

    // With a null click node all three effects have to return without touching a tool.
    tray->setClickNode(nullptr);
    tray->onInitTool();
    tray->onToolClickJump();
    tray->onToolClickShake();
    tray->onToolClickMove();
    seconds(0.5);
    EXPECT_EQ(pen->getPosition(), Vec2(300, 300)) << "without a click node nothing moves";
}

TEST_F(Trays, OnlyTheFirstToolOfTheNameHopsForeverAndItsShadowsFadeOut) {
    Node* first = tool("pen", 1);
    Node* second = tool("pen", 2);
    tray->onForeverJumpTool("pen", false);
    // One hop lasts 0.5 s, so each pass looks at the top and then runs to the landing. Three
    // passes show that the hop repeats.
    for (int hop = 0; hop < 3; ++hop) {
        seconds(0.25);
        EXPECT_GT(first->getPositionY(), 300 + 40) << hop;
        seconds(0.25);
    }
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(second->getPosition(), Vec2(300, 300));

    tray->onForeverJumpTool("duster", false);
    EXPECT_EQ(tray->tool("tool1", "yingzi", 1)->getOpacity(), 0);

    // A name no tool has: nothing hops, and only the reset asked for happens.
    second->setPosition(640, 900);
    // With false the displaced second pen stays where it is and the first goes on hopping; with
    // true the same unknown name brings the pen home and stops the hops.
    tray->onForeverJumpTool("sponge", false);
    EXPECT_EQ(second->getPosition(), Vec2(640, 900));
    EXPECT_GT(first->getNumberOfRunningActions(), 0u);
    tray->onForeverJumpTool("sponge", true);
    EXPECT_EQ(second->getPosition(), Vec2(300, 300));
    for (Node* group : tray->getToolNode()->getChildren())
        for (Node* node : group->getChildren())
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << node->getName();
}

namespace {
// A window 1.5 times the design, so that a pull of exactly 60 scaled points is exact in floats.
class ExactTrays : public Trays {
protected:
    bool launch() override {
        // 1020 by 1536 is 680 by 1024 times 1.5, so 60 design points become exactly 90.
        director()->setWinSize({1020, 1536});
        return true;
    }
};
}  // namespace

TEST_F(ExactTrays, APullOfExactlySixtyScaledPointsIsEnough) {
    tray->takeDrags = true;
    tray->setDropType(TOOL_DROP_PULL);
    // The moves below use a literal 90, so the test stops here if the scale ever gives another
    // threshold.
    ASSERT_EQ(scaled(60), 90);
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical tray, left" : "horizontal tray, up");
        tray->setIsVertical(vertical);
        tray->dropOffers.clear();
        const Vec2 start = world(tool("duster"));
        down(start);
        move(start + (vertical ? Vec2(-90, 0) : Vec2(0, 90)));
        EXPECT_EQ(tray->dropOffers.size(), 1u);
        // The finger is lifted back at the start, which does not matter here because the offer was
        // already made by the move.
        up(start);
        seconds(0.5);
    }
}
