/*
 * Checks the hint hands that HeadManager shows on EffectLayer, and the scale effects EffectManager
 * plays on a node. A test puts a target on the pop-up layer, asks for a hint, moves virtual time
 * forward and then finds the hand by its child name to read its place, visibility and opacity. The
 * repeat rule runs through most of the tests: a hint asked for twice with one key is held back for
 * five seconds. That wait outlives a single call, so the order of requests and the time between
 * them matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "app/effects/EffectManager.h"
#include "app/effects/HeadManager.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/ScreenManager.h"

using namespace engine;
using game::testing::GameFixture;

namespace {
void expectNear(Vec2 actual, Vec2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class Hands : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);  // past the logo's curtain
    }
    static HeadManager* heads() { return HeadManager::getInstance(); }
    static Node* hand(const char* name) { return EffectLayer::getInstance()->getChildByName(name); }
    // Counts instead of looking one child up, so that an old hand left behind beside its
    // replacement is noticed.
    static int handsNamed(const char* name) {
        int n = 0;
        for (Node* child : EffectLayer::getInstance()->getChildren())
            n += child->getName() == name;
        return n;
    }
    static float ss() { return ScreenManager::getInstance()->getScreenSmallScale(680, 1024); }
    // The last hint key lives for the whole run, so every test asks with keys of its own.
    static std::string key(const std::string& hint) {
        // Two calls with the same hint inside one test give equal keys, which is how a test asks
        // for a repeat. The test's name keeps keys of different tests apart.
        return hint + "@" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // A 200 × 100 node at world `at`, inside a parent that is itself moved, on the pop-up layer.
    static Node* spot(Vec2 at) {
        // The offset parent makes local and world positions differ: for spot({300, 400}) the
        // node's own position is (290, 380). A hand placed from the local position would miss by
        // (10, 20).
        Node* parent = Node::create();
        parent->setPosition(10, 20);
        UiLayer::getInstance()->addChild(parent);
        Node* node = Node::create();
        node->setContentSize({200, 100});
        node->setPosition(at - Vec2(10, 20));
        parent->addChild(node);
        return node;
    }
};
}  // namespace

TEST_F(Hands, TheTappingHandPointsWhereItsPositionSays) {
    struct Case {
        int position;
        // With anchor (0.25, 0.5) and scale (2, 1) the 200 × 100 node covers 400 × 100 in the
        // world. Its left edge is 210 - 0.25 * 400 = 110, its right edge 510, its bottom 320 - 50
        // = 270 and its centre x 310. Position 1 falls on the node's anchor point, (210, 320).
        Vec2 world;
    } cases[] = {{HEAD_POSITION_LEFT_BOTTOM, {110, 270}},
                 {HEAD_POSITION_RIGHT_CENTER, {510, 320}},
                 {HEAD_POSITION_CENTER, {310, 320}},
                 {1, {210, 320}}};
    Node* node = spot({210, 320});
    node->setAnchorPoint({0.25f, 0.5f});
    node->setScale(2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        heads()->addClickHead(node, c.position, "");
        Node* head = hand("click_head");
        ASSERT_NE(head, nullptr);
        expectNear(head->getPosition(), c.world, 0.01f);
        EXPECT_TRUE(head->isVisible());
        EXPECT_EQ(head->getLocalZOrder(), 101);
        EXPECT_FLOAT_EQ(head->getScale(), ss());
        // Every pass asks for another hand without removing the last one, so a count of 1 shows
        // that the new hand replaces the old.
        EXPECT_EQ(handsNamed("click_head"), 1);
    }
}

TEST_F(Hands, TheSameTappingHintAgainWaitsForFiveIdleSeconds) {
    Node* target = spot({300, 400});
    heads()->addClickHead(target, HEAD_POSITION_CENTER, key("tap"));
    EXPECT_TRUE(hand("click_head")->isVisible());
    heads()->addClickHead(target, HEAD_POSITION_CENTER, key("tap"));
    EXPECT_EQ(handsNamed("click_head"), 1);
    // The repeated hint still has its node on the layer, only hidden. The checks at 4.9 s and 5.1
    // s then close in on the five-second limit from both sides.
    EXPECT_FALSE(hand("click_head")->isVisible());
    seconds(4.9);
    EXPECT_FALSE(hand("click_head")->isVisible());
    seconds(0.2);
    EXPECT_TRUE(hand("click_head")->isVisible());
}

TEST_F(Hands, ANewHintWhileOneWaitsReplacesItAtOnceAndCancelsTheWait) {
    Node* target = spot({300, 400});
    heads()->addClickHead(target, HEAD_POSITION_CENTER, key("tap"));
    heads()->addClickHead(target, HEAD_POSITION_CENTER, key("tap"));  // waits from now
    seconds(1);
    heads()->addMoveHead({100, 200}, {500, 900}, key("drag"));
    EXPECT_EQ(hand("click_head"), nullptr);
    Node* drag = hand("move_head");
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->isVisible());
    // A wait left running would mark the dragging hand at 5 s, between its slide ends at 4 s and 7 s.
    seconds(5);
    // Opacity 1 is the mark a finished wait leaves on a dragging hand. Six seconds after the wait
    // began, a marked hand would still read 1, because its slide does not end until 7 s.
    EXPECT_EQ(drag->getOpacity(), 255);
    EXPECT_TRUE(drag->isVisible());
}

TEST_F(Hands, TheGuidingHandTiltsAndSlidesOntoItsTargetFromItsSide) {
    struct Case {
        int move;
        float angle;
        // Each start lies 50 units from the target on both axes, towards the named side: right top
        // is (300 + 50, 400 + 50). Move 0 has neither offset nor tilt.
        Vec2 start;
    } cases[] = {{HEAD_MOVE_FROM_RIGHT_TOP, 45, {350, 450}},
                 {HEAD_MOVE_FROM_RIGHT_BOTTOM, 135, {350, 350}},
                 {HEAD_MOVE_FROM_LEFT_BOTTOM, -135, {250, 350}},
                 {0, 0, {300, 400}}};
    const Vec2 target{300, 400};
    Node* node = spot(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        heads()->addGuideHead(node, c.move);
        Node* head = hand("guide_head");
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(handsNamed("guide_head"), 1);
        EXPECT_FLOAT_EQ(head->getRotation(), c.angle);
        EXPECT_FLOAT_EQ(head->getScale(), 0.8f * ss());
        EXPECT_EQ(head->getAnchorPoint(), Vec2(0.5f, 0));
        frames(1);
        // A slide takes 0.8 s, so the hand covers about one unit per axis in a frame. The
        // tolerance of 3 absorbs the extra frame run above, which also shifts each later check:
        // the last but one comes near 0.77 s, about two units short of the target.
        expectNear(head->getPosition(), c.start, 3);
        seconds(0.4);
        expectNear(head->getPosition(), (c.start + target) / 2, 3);
        seconds(0.35);
        expectNear(head->getPosition(), target, 3);
        seconds(0.05);  // the next slide starts from the side again
        expectNear(head->getPosition(), c.start, 3);
    }
}

TEST_F(Hands, ADraggingHandMarkedMidSlideStaysHiddenUntilTheSlideEnds) {
    const Vec2 from{100, 200}, to{500, 900};
    heads()->addMoveHead(from, to, key("drag"));
    EXPECT_TRUE(hand("move_head")->isVisible());
    heads()->addMoveHead(from, to, key("drag"));  // the same hint: held back, slides unseen
    Node* drag = hand("move_head");
    EXPECT_FALSE(drag->isVisible());
    seconds(5.05);  // marked two seconds into its second slide
    // The end of the wait does not show the hand at once. It only sets opacity 1, and the hand
    // stays hidden until its slide is over, so that it never appears halfway along the path.
    EXPECT_EQ(drag->getOpacity(), 1);
    EXPECT_FALSE(drag->isVisible());
    int frame = 0;
    // Steps frame by frame to find the moment the hand appears. The limit of 120 frames, two
    // seconds, ends the loop if it never does. Slides last 3 s, so the second one ends at 6 s.
    while (!drag->isVisible() && frame < 120) {
        frames(1);
        ++frame;
    }
    double shownAt = 5.05 + frame / 60.0;
    EXPECT_NEAR(shownAt, 6.0, 0.05);
    EXPECT_EQ(drag->getOpacity(), 255);
    // The path is about 806 units long, so the hand must be within about 81 units of its start,
    // roughly the first 0.3 s of a slide.
    EXPECT_LT(drag->getPosition().distance(from), 0.1f * to.distance(from));  // back at its start
}

TEST_F(Hands, RemovingTheDraggingHandTakesItAwayAndStopsTheWait) {
    Node* target = spot({300, 400});
    heads()->addClickHead(target, HEAD_POSITION_CENTER, key("tap"));
    heads()->addClickHead(target, HEAD_POSITION_CENTER, key("tap"));  // waits
    // No dragging hand exists at this point, yet the call must still end the tapping hand's wait.
    // Six seconds is past the limit, so a wait still running would have shown the hand.
    heads()->removeMoveHead(MOVEHEAD_REMOVE);
    seconds(6);
    EXPECT_FALSE(hand("click_head")->isVisible());

    heads()->addMoveHead({100, 200}, {500, 900}, "");
    heads()->removeMoveHead(MOVEHEAD_REMOVE);
    EXPECT_EQ(hand("move_head"), nullptr);
}

TEST_F(Hands, ASquashDuringAPopInEndsAtTheScalePassedIn) {
    Node* button = spot({300, 400});
    button->setScale(2);
    EffectManager::getInstance()->playBySmallToBig(button);
    seconds(0.1);  // the pop-in would run on past the squash
    EXPECT_GT(button->getScale(), 0);
    EXPECT_LT(button->getScale(), 2.5f);
    // The scale passed in, 1.5, differs both from the button's own 2 and from whatever the pop-in
    // has reached, so the end value tells which of them the squash returns to.
    EffectManager::getInstance()->playToFlatToInit(button, 1.5f, 1.5f);
    seconds(0.1);
    // The squash is widest and flattest at 0.1 s: 1.1 * 1.5 = 1.65 across and 0.7 * 1.5 = 1.05
    // high.
    EXPECT_NEAR(button->getScaleX(), 1.1f * 1.5f, 0.01f);
    EXPECT_NEAR(button->getScaleY(), 0.7f * 1.5f, 0.01f);
    seconds(0.25);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.5f);
    seconds(1);  // the pop-in does not come back
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.5f);
}

namespace {
class HandsBeforeStart : public GameFixture {
protected:
    // Leaves the start-up to the test, which can then call HeadManager before the application has
    // launched as well as after.
    bool launch() override { return false; }
};
}  // namespace

// In a process of its own (as CTest runs it) no idle timer has ever been made here.
TEST_F(HandsBeforeStart, RemovingTheDraggingHandBeforeAnyWaitIsSafe) {
    HeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
    AppDelegate().applicationDidFinishLaunching();
    HeadManager::getInstance()->removeMoveHead(MOVEHEAD_REMOVE);
    frames(2);
    EXPECT_EQ(EffectLayer::getInstance()->getChildByName("move_head"), nullptr);
}
