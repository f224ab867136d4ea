// The toy selection screen and the cutting screen's greeting card, driven by touches on the virtual clock.
#include <gtest/gtest.h>

#include "tests/unit/app/GameFixture.h"
#include "tests/unit/app/ShellProbes.h"
#include "app/layers/ButtonLayer.h"
#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "state/DataManager.h"
#include "workshop/MakeDollCaiQieView.h"
#include "workshop/MakeDollDialogView.h"
#include "workshop/MakeDollSelectView.h"

using namespace engine;
using namespace game::testing;

namespace {

// The screen is opened afresh for each test with no toy chosen, and its clock starts at the scene
// change in SetUp, so the times in the tests count from there.
class Selection : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);
        // 0 means that no toy is chosen. It is set before the screen is built so that a choice
        // from elsewhere cannot show up as a tick.
        DataManager::getInstance()->setSelectDoll(0);
        ScreenManager::getInstance()->changeScene(SCENE_MAKEDOLL_SELECT, false);
        view = dynamic_cast<MakeDollSelectView*>(MainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
    }
    // The toys share the name doll and differ by tag, 1 to 4. ticked() uses the result unchecked,
    // so it needs a tag that exists.
    Node* doll(int tag) const {
        for (Node* child : view->getUINode()->getChildren())
            if (child->getName() == "doll" && child->getTag() == tag) return child;
        return nullptr;
    }
    bool ticked(int tag) const { return doll(tag)->getChildByName("duigou")->isVisible(); }
    static bool nextShown() { return barButton("mainbtn_next.png")->isVisible(); }
    MakeDollSelectView* view = nullptr;
};

}  // namespace

TEST_F(Selection, TheToysPopInOneAfterAnotherFromOnePointSevenSeconds) {
    const double starts[] = {1.7, 2.0, 2.3, 2.6};
    double now = 0;
    for (int tag = 1; tag <= 4; ++tag) {
        SCOPED_TRACE(tag);
        // The wait is counted from the last stop. For the second toy it is 2.0 - 0.05 - 1.75 = 0.2
        // s, which ends just before its start; the 0.1 s below then crosses it.
        seconds(starts[tag - 1] - 0.05 - now);
        EXPECT_FLOAT_EQ(doll(tag)->getScale(), 0);
        seconds(0.1);
        now = starts[tag - 1] + 0.05;
        EXPECT_GT(doll(tag)->getScale(), 0);
    }
    // The last toy starts at 2.6 s, so one more second lets all four reach full size.
    seconds(1);
    for (int tag = 1; tag <= 4; ++tag)
        EXPECT_NEAR(doll(tag)->getScale(), 1, 1e-3);
}

TEST_F(Selection, ABackgroundTapLeavesTheNextButtonHiddenAndAChoiceMovesTheTick) {
    // The toys must have finished popping in, or their scales would still be changing when they
    // are tapped and compared.
    seconds(4);
    tap({540, 60});
    EXPECT_FALSE(nextShown());
    EXPECT_EQ(DataManager::getInstance()->getSelectDoll(), 0);

    tap(centreOf(doll(1)));
    EXPECT_EQ(DataManager::getInstance()->getSelectDoll(), 1);
    EXPECT_TRUE(ticked(1));
    EXPECT_TRUE(nextShown());

    tap(centreOf(doll(2)));
    EXPECT_EQ(DataManager::getInstance()->getSelectDoll(), 2);
    EXPECT_FALSE(ticked(1));
    EXPECT_TRUE(ticked(2));
    // The toy given up returns to its normal size while the new one is enlarged, so no more than
    // one stands out.
    EXPECT_FLOAT_EQ(doll(1)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(doll(2)->getScale(), 1.2f);
}

TEST_F(Selection, TheEyesShutForATenthOfASecondAfterOnePointEight) {
    Node* lids = view->getUINode()->getChildByName("yanpi");
    Node* eyes = view->getUINode()->getChildByName("yanjing");
    // The looks fall at 1.75, 1.85 and 1.95 s, which is before, during and after the blink from
    // 1.8 to 1.9 s. Lids and eyes have to swap in both directions.
    seconds(1.75);
    EXPECT_FALSE(lids->isVisible());
    EXPECT_TRUE(eyes->isVisible());
    seconds(0.1);
    EXPECT_TRUE(lids->isVisible());
    EXPECT_FALSE(eyes->isVisible());
    seconds(0.1);
    EXPECT_FALSE(lids->isVisible());
    EXPECT_TRUE(eyes->isVisible());
}

TEST_F(Selection, TheGreetingCardClosesOnlyOnItsOwnPartsAndThenStartsTheDusting) {
    DataManager::getInstance()->setSelectDoll(1);
    ScreenManager::getInstance()->changeScene(SCENE_MAKEDOLL_CAIQIE, false);
    auto* screen = dynamic_cast<MakeDollCaiQieView*>(MainLayer::getInstance()->getUINode());
    ASSERT_NE(screen, nullptr);
    seconds(1);
    MakeDollDialogView* dialog = nullptr;
    for (Node* child : screen->getChildren())
        if (auto* d = dynamic_cast<MakeDollDialogView*>(child)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    // The raw pointer says nothing about whether the card still exists. The weak reference turns
    // false once it is destroyed.
    WeakRef<MakeDollDialogView> alive(dialog);

    tap({20, 20});  // the grey backdrop, outside the card
    seconds(1);
    EXPECT_TRUE(alive);
    // The basket does not exist until the card is closed, which shows that the game behind it has
    // not begun.
    EXPECT_EQ(screen->getLanZiView(), nullptr);

    // The card survived the tap outside, so its pointer can still be used to find the button.
    tap(centreOf(dialog->getUINode()->getChildByName("duihua")->getChildByName("ok")));
    seconds(1);
    EXPECT_FALSE(alive);
    EXPECT_NE(screen->getLanZiView(), nullptr);
    EXPECT_EQ(screen->getStep(), CAIQIE_DUST);
}
