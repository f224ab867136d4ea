// The cotton-picking screen played with touches on the virtual clock: where the picked bolls settle.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "tests/unit/app/GameFixture.h"
#include "workshop/MakeDollMianHuaView.h"

using namespace engine;
using namespace game::testing;

namespace {

class Picking : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);
        ScreenManager::getInstance()->changeScene(SCENE_MAKEDOLL_MIANHUA, false);
        seconds(0.1);
        view = dynamic_cast<MakeDollMianHuaView*>(MainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
        seconds(1.2);
    }
    // Drags the boll until its copy's tip (0.3 of its size left of and above the finger) is on the
    // basket's centre, then lets go.
    void pick(Node* boll) {
        auto& events = director()->getEventDispatcher();
        Vec2 finger = centreOf(boll);
        events.touchBegan(0, finger);
        seconds(0.6);
        Node* copy = view->getDropingView();
        ASSERT_NE(copy, nullptr);
        Size s = copy->getContentSize();
        Vec2 target = centreOf(view->getBasin());
        finger = {target.x + 0.3f * s.width * copy->getScaleX(),
                  target.y - 0.3f * s.height * copy->getScaleY()};
        events.touchMoved(0, finger);
        frames(1);
        events.touchEnded(0, finger);
        seconds(0.6);
    }
    void emptyPlant() {
        for (Node* boll : view->getPlant()->getChildren())
            if (boll->getName() == "mianhua") pick(boll);
        seconds(2.5);
    }
    MakeDollMianHuaView* view = nullptr;
};

}  // namespace

TEST_F(Picking, PickedBollsHeapUpInsideTheBasketsMouthBehindItsFrontWall) {
    for (int plant = 0; plant < 3; ++plant)
        emptyPlant();
    Node* basket = view->getBasin();
    ASSERT_EQ(basket->getChildrenCount(), 15u);

    // The front wall is drawn after the basket and its bolls, over the same place.
    Node* front = view->getUINode()->getChildByName("panzi_qian");
    ASSERT_NE(front, nullptr);
    const auto& siblings = view->getUINode()->getChildren();
    auto indexOf = [&](Node* n) { return std::find(siblings.begin(), siblings.end(), n) - siblings.begin(); };
    EXPECT_GT(indexOf(front), indexOf(basket));
    EXPECT_EQ(front->getPosition(), basket->getPosition());

    // Every boll has come to rest in the mouth (x 30–270 of the 300-wide basket, above its front
    // rim's lowest point at y 126 and below the top of the heap), each in a place of its own, and
    // the bottom row dips behind the rim.
    std::set<std::pair<int, int>> places;
    int behindRim = 0;
    for (Node* boll : basket->getChildren()) {
        Vec2 at = boll->getPosition();
        EXPECT_GE(at.x, 30);
        EXPECT_LE(at.x, 270);
        EXPECT_GT(at.y, 126);
        EXPECT_LT(at.y, 240);
        EXPECT_FLOAT_EQ(boll->getScale(), MakeDollMianHuaView::heapScale);
        places.insert({int(at.x), int(at.y)});
        if (at.y - 0.5f * boll->getContentSize().height * boll->getScale() < 126) ++behindRim;
    }
    EXPECT_EQ(places.size(), 15u);
    EXPECT_EQ(behindRim, 5);
}
