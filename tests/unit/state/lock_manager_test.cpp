#include <gtest/gtest.h>

#include "../app/GameFixture.h"
#include "app/layers/UiLayer.h"
#include "engine/core/Scene.h"
#include "services/SDKManager.h"
#include "state/LockManager.h"
#include "state/locks/VideoFailView.h"
#include "state/locks/VideoLoadingView.h"

using namespace engine;
using game::testing::GameFixture;

namespace {
class Locks : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);  // past the logo's curtain, which empties the pop-up layer
    }
    LockManager* locks() { return LockManager::getInstance(); }
    Node* tool(const char* name, int tag) {
        Node* node = Node::create();
        node->setName(name);
        node->setTag(tag);
        node->setContentSize({100, 100});
        director()->getRunningScene()->addChild(node);
        return node;
    }
    template <class View>
    int count() {
        int n = 0;
        for (Node* child : UiLayer::getInstance()->getChildren())
            n += dynamic_cast<View*>(child) != nullptr;
        return n;
    }
    // The host reports a video ready, the player taps the tool, the video ends.
    void watch(Node* node, bool toTheEnd) {
        SDKManager::onRewardVideoSuccess();
        locks()->onClickNodeLock(node, true);
        ASSERT_EQ(count<VideoLoadingView>(), 1);
        SDKManager::onRewardVideoClose(toTheEnd);
        seconds(0.3);
    }
};
}  // namespace

TEST_F(Locks, TheInitialTableLocksEverySecondChoice) {
    EXPECT_EQ(locks()->getLocks().size(), 96u);
    struct Case {
        const char* name;
        int number;
        bool locked;
    } cases[] = {{"icon_makeup_kouhong", 12, true},      {"icon_makeup_kouhong", 13, false},
                 {"icon_makeup_kouhong", 14, false},     {"icon_dressup_girl_toufa", 16, true},
                 {"icon_dressup_girl_toufa", 17, false}, {"icon_dressup_doll_yanse", 8, true},
                 {"icon_dressup_doll_yanse", 10, false}, {"somethingelse", 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(locks()->isLocked(c.name, c.number), c.locked) << c.name << " " << c.number;
    Node* node = tool("icon_dressup_girl_toufa", 16);
    EXPECT_TRUE(locks()->getNodeIsLock(node));
    locks()->addNodeLock(node);
    Node* badge = node->getChildByName("lock_ad_buy");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), Vec2(50, 20));
    Node* open = tool("icon_dressup_girl_toufa", 17);
    locks()->addNodeLock(open);
    EXPECT_EQ(open->getChildByName("lock_ad_buy"), nullptr);
}

TEST_F(Locks, WithoutAReadyVideoTheHostIsAskedAndNoSpinnerShows) {
    Node* node = tool("icon_makeup_meimao", 4);
    locks()->onClickNodeLock(node, false);
    EXPECT_EQ(count<VideoFailView>(), 0);
    locks()->onClickNodeLock(node, true);
    EXPECT_EQ(count<VideoLoadingView>(), 0);
    EXPECT_EQ(count<VideoFailView>(), 1);
    EXPECT_TRUE(locks()->getNodeIsLock(node));
}

TEST_F(Locks, OnlyAVideoWatchedToTheEndUnlocksTheItemTappedForIt) {
    Node* first = tool("icon_makeup_meimao", 4);
    Node* second = tool("icon_makeup_meimao", 6);
    locks()->addNodeLock(first);
    locks()->addNodeLock(second);
    watch(first, false);
    EXPECT_EQ(count<VideoLoadingView>(), 0);
    EXPECT_TRUE(locks()->getNodeIsLock(first));
    watch(second, true);
    EXPECT_TRUE(locks()->getNodeIsLock(first));
    EXPECT_FALSE(locks()->getNodeIsLock(second));
    EXPECT_EQ(second->getChildByName("lock_ad_buy"), nullptr);
    EXPECT_EQ(audio()->getEffectStarts("lingling.mp3"), 1);
    watch(first, true);
    EXPECT_FALSE(locks()->getNodeIsLock(first));
    EXPECT_EQ(locks()->getOpenLock(), nullptr);
}

TEST_F(Locks, AToolThatLeavesBeforeTheVideoEndsIsNotUnlocked) {
    Node* node = tool("icon_makeup_meimao", 8);
    SDKManager::onRewardVideoSuccess();
    locks()->onClickNodeLock(node, true);
    node->removeFromParent();
    SDKManager::onRewardVideoClose(true);
    seconds(0.5);
    EXPECT_TRUE(locks()->isLocked("icon_makeup_meimao", 8));
}
