/*
 * Checks when the idle hint hand appears, what it points at and what takes it away. A minimal
 * screen returns whatever action the test put in it, and the hand is looked up by name in the
 * effect layer, so null means that none is showing. SetUp ends with a tap, which starts the 5 s
 * wait afresh for each test. A moved target or a changed action shows after one more frame, while
 * a new touch removes the hand at once.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "app/effects/IdleHint.h"
#include "app/layers/ButtonLayer.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/views/BaseView.h"

using namespace engine;
using game::testing::GameFixture;

namespace {
// A screen whose next action the test sets.
class HintScreen : public BaseView {
public:
    static HintScreen* create() { return engine::create<HintScreen>(); }
    HintAction getNextAction() override { return next; }
    HintAction next;
};

class IdleHand : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);  // past the logo's curtain, onto the home screen
        ScreenManager::getInstance()->changeScene(SCENE_NO_SCREEN, false);
        screen = HintScreen::create();
        MainLayer::getInstance()->addUINode(screen);
        ButtonLayer::getInstance()->setVisible(true);
        // With the next button hidden the fallback has no target, so a hand can only come from the
        // screen's action.
        ButtonLayer::getInstance()->setNextVisible(false);
        // The 5 s count from the last touch.
        tap({50, 50});
    }
    Node* spot(Vec2 at) {
        Node* node = Node::create();
        node->setContentSize({100, 100});
        // The centred anchor makes the node's position its middle, the point the hand's position
        // is compared with.
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(at);
        screen->addChild(node);
        return node;
    }
    static Node* hand() { return EffectLayer::getInstance()->getChildByName(IdleHint::kHandName); }
    static HintAction shown() { return IdleHint::getInstance()->getShown(); }

    HintScreen* screen = nullptr;
};
}  // namespace

TEST_F(IdleHand, ATappingHandFollowsItsTargetAndTheNextButtonIsTheFallback) {
    Node* target = spot({300, 400});
    screen->next = HintAction::tap(target);
    seconds(4.9);
    EXPECT_EQ(hand(), nullptr);
    seconds(0.2);
    ASSERT_NE(hand(), nullptr);
    EXPECT_EQ(shown(), screen->next);
    EXPECT_NEAR(hand()->getPositionX(), 300, 0.5);
    target->setPosition(500, 600);
    frames(1);
    EXPECT_NEAR(hand()->getPositionX(), 500, 0.5);
    EXPECT_NEAR(hand()->getPositionY(), 600, 0.5);

    // Nothing to do on the screen: the next button when it shows, else no hand.
    screen->next = {};
    frames(1);
    EXPECT_EQ(hand(), nullptr);
    ButtonLayer::getInstance()->setNextVisible(true);
    frames(1);
    EXPECT_EQ(shown(), HintAction::tap(ButtonLayer::getInstance()->getNextButton()));
}

TEST_F(IdleHand, AnOpenPopupWithNothingToSayHidesTheScreensAction) {
    screen->next = HintAction::drag(spot({200, 300}), spot({700, 1200}));
    BaseView* popup = BaseView::create();
    popup->addGrayLayer();
    screen->addChild(popup);
    // 6 s is past the 5 s wait, so it is the popup that keeps the hand away.
    seconds(6);
    EXPECT_EQ(hand(), nullptr);
    // Closing, it no longer counts.
    popup->setIsClose(true);
    // The idle time already passed still counts: one frame brings the drag back, without another 5
    // s.
    frames(1);
    EXPECT_EQ(shown().gesture, HintAction::DRAG);
}

TEST_F(IdleHand, ADragHandRunsFromItsToolToItsTargetAndGoesAtTheNextTouch) {
    screen->next = HintAction::drag(spot({200, 300}), spot({700, 1200}));
    seconds(5.1);
    ASSERT_NE(hand(), nullptr);
    // Half way through its slide it is between the two.
    seconds(1.0);
    Vec2 at = hand()->getPosition();
    // The bounds lie 50 inside each end: x runs from 200 to 700, so between 250 and 650 the hand
    // has left the tool and not reached the target.
    EXPECT_GT(at.x, 250);
    EXPECT_LT(at.x, 650);
    EXPECT_GT(at.y, 350);
    EXPECT_LT(at.y, 1150);
    auto& events = director()->getEventDispatcher();
    events.touchBegan(0, {50, 50});
    EXPECT_EQ(hand(), nullptr);
    seconds(6);
    EXPECT_EQ(hand(), nullptr);  // the finger is still down
    events.touchEnded(0, {50, 50});
    // The 5 s run from the release, not from the press: no hand after 4.9 s, a hand after 5.1 s.
    seconds(4.9);
    EXPECT_EQ(hand(), nullptr);
    seconds(0.2);
    EXPECT_NE(hand(), nullptr);
}
