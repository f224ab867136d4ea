/*
 * Drives the home screen through the fixture's clock and checks when its start button and title
 * respond. Each test begins with the screen just built, so its times count from the end of SetUp.
 * A tap is judged by two traces: the click sound starts at once, and the current scene changes
 * 1.25 s later. Tests that expect no change therefore wait 1.5 s before they look.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ShellProbes.h"
#include "app/layers/MainLayer.h"
#include "app/screens/HomeView.h"
#include "app/screens/ScreenManager.h"

using namespace engine;
using namespace game::testing;

namespace {
// The home screen built without a curtain, so that its own timing is what a finger meets.
class Home : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);
        ScreenManager::getInstance()->changeScene(SCENE_HOME, false);
        home = dynamic_cast<HomeView*>(MainLayer::getInstance()->getUINode());
        ASSERT_NE(home, nullptr);
        // Sounds started while getting here must not count: clicks() reports starts since this
        // reset.
        audio()->resetCounts();
    }
    Node* start() const { return home->getUINode()->getChildByName("start"); }
    Node* title() const { return home->getUINode()->getChildByName("title"); }
    static int scene() { return ScreenManager::getInstance()->currentScene; }
    static int clicks() { return audio()->getEffectStarts("click_btn.mp3"); }
    HomeView* home = nullptr;
};
}  // namespace

TEST_F(Home, StartIgnoresTapsUntilTheTitleShowsAtOnePointFiveSeconds) {
    seconds(1.4);
    Vec2 onStart = centreOf(start());
    tap(onStart);
    // A tap accepted at 1.4 s would have changed the scene by about 2.65 s, so looking at 2.9 s is
    // late enough.
    seconds(1.5);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(scene(), SCENE_HOME);
    EXPECT_TRUE(home->getUINode()->isVisible());

    tap(onStart);
    EXPECT_EQ(clicks(), 1);
    seconds(1.2);
    EXPECT_EQ(scene(), SCENE_HOME);  // the game starts 1.25 s after the tap
    seconds(0.1);
    EXPECT_EQ(scene(), SCENE_MAP);
    EXPECT_NE(runningCurtain(), nullptr);
}

TEST_F(Home, TwoQuickTapsStartTheGameOnce) {
    seconds(2.6);
    tap(centreOf(start()));
    tap(centreOf(start()));
    EXPECT_EQ(clicks(), 1);
    seconds(1.3);
    ASSERT_EQ(scene(), SCENE_MAP);
    // The weak reference goes empty if its curtain is destroyed, so a new curtain at the same
    // address cannot pass for the first.
    WeakRef<LoadingView> curtain(runningCurtain());
    ASSERT_TRUE(curtain);
    seconds(0.5);  // a second change would have replaced the curtain by now
    EXPECT_EQ(curtain.get(), runningCurtain());
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Home, ATouchSlidOffStartDoesNothingAndATapAfterItStarts) {
    seconds(2.6);
    auto& events = director()->getEventDispatcher();
    events.touchBegan(0, centreOf(start()));
    frames(1);
    events.touchMoved(0, {20, 20});
    frames(1);
    events.touchEnded(0, {20, 20});
    seconds(1.5);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(scene(), SCENE_HOME);
    // The abandoned touch must not leave the button held: a fresh tap still clicks and starts the
    // game.
    tap(centreOf(start()));
    EXPECT_EQ(clicks(), 1);
    seconds(1.3);
    EXPECT_EQ(scene(), SCENE_MAP);
}

TEST_F(Home, ATouchOffStartDoesNothing) {
    seconds(2.6);
    tap({20, 20});
    seconds(1.5);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(scene(), SCENE_HOME);
}

TEST_F(Home, TheStartPulseBeginsAtThreeSecondsAndTheTitleWobblesFiveSecondsLater) {
    seconds(2.95);
    EXPECT_NEAR(start()->getScale(), 1, 0.01);
    seconds(0.55);  // 3.5 s: half a second into the pulse
    EXPECT_NEAR(start()->getScale(), 0.8, 0.01);
    seconds(0.5);
    EXPECT_NEAR(start()->getScale(), 1, 0.01);

    seconds(3.9);  // 7.9 s
    EXPECT_FLOAT_EQ(title()->getRotation(), 0);
    seconds(0.2);  // 8.1 s
    EXPECT_NEAR(title()->getRotation(), -20, 4);
    seconds(0.2);
    // From -20 to 20 in 0.2 s is about 3.3 degrees per frame at 60 frames a second, so a tolerance
    // of 4 takes in one frame of drift.
    EXPECT_NEAR(title()->getRotation(), 20, 4);
    seconds(0.1);
    EXPECT_NEAR(title()->getRotation(), 0, 4);
}
