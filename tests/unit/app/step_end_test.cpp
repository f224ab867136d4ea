/*
 * Plays the balloon celebration on top of the level map and checks where its balloons are at
 * chosen moments and that it lets taps through. The fixture switches to the map scene and keeps
 * that map; celebrate() then adds a view to it as a child. Each test advances time with seconds()
 * before it reads positions or the current scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameFixture.h"
#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/screens/StepEndView.h"
#include "state/map/MapView.h"

using namespace engine;
using game::testing::GameFixture;

namespace {
// The celebration dropped on the map, whose levels show whether taps get through.
class StepEnd : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);
        ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        map = dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode());
        ASSERT_NE(map, nullptr);
    }
    StepEndView* celebrate() {
        auto* view = StepEndView::create();
        map->addChild(view);
        return view;
    }
    MapView* map = nullptr;
};
}  // namespace

TEST_F(StepEnd, TenBalloonsRiseInFiveColumnsAndAreAllGoneWithinThreePointSevenSeconds) {
    Size win = director()->getWinSize();
    for (unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        audio()->resetCounts();
        StepEndView* view = celebrate();
        ASSERT_EQ(view->getChildrenCount(), 10u);
        EXPECT_EQ(audio()->getEffectStarts("hecai.mp3"), 1);
        for (std::size_t i = 0; i < 10; ++i) {
            Node* balloon = view->getChildren()[i];
            // The index wraps after five, so balloons 0 and 5 both stand at one sixth of the
            // width, and 4 and 9 at five sixths.
            EXPECT_NEAR(balloon->getPositionX(), win.width / 6 * (i % 5 + 1), 0.01);
            EXPECT_LT(balloon->getPositionY(), 0);  // starts below the bottom edge
        }
        // The second row, indexes 5 to 9, must still be waiting below the edge at this point.
        seconds(0.75);
        for (std::size_t i = 5; i < 10; ++i)
            EXPECT_LT(view->getChildren()[i]->getPositionY(), 0) << i;
        // 0.75 + 2.95 makes 3.7 s, and one more frame absorbs rounding at the boundary.
        seconds(2.95 + 1.0 / 60);
        EXPECT_EQ(view->getChildrenCount(), 0u);
        view->removeFromParent();
    }
}

TEST_F(StepEnd, TapsDuringTheCelebrationReachTheScreenBelow) {
    celebrate();
    seconds(0.5);
    Node* level = nullptr;
    for (Node* child : map->getUINode()->getChildren())
        if (child->getName() == "level" && child->getTag() == 3) level = child;
    ASSERT_NE(level, nullptr);
    // The level's centre is tapped while the celebration is still a child of the map.
    tap(centreOf(level));
    seconds(0.4);
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_BATE);
}
