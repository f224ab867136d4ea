/*
 * Checks the helpers that screens and pop-ups share: screen scaling, hit tests, opening and
 * closing with an animation, sound limiting, shadow lookup and particle clean-up. The fixture
 * builds small node trees on the pop-up layer, so a node's result also depends on its parent and
 * on that layer. Expected values follow from the sizes, scales and positions set up in each test.
 * Tests of animations, sounds and particles step frames between the call and the check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/views/BaseView.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;
using game::testing::GameFixture;

namespace {
class ViewBase : public GameFixture {
protected:
    // Past the logo's hand-over, whose curtain empties the pop-up layer.
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);
    }
    // A 100 × 100 node at (200, 200) inside a parent at the origin, on the pop-up layer.
    Node* box(Node*& parent) {
        // The parent goes back through the reference, so a test can scale or hide it separately
        // from the returned node.
        parent = Node::create();
        UiLayer::getInstance()->addChild(parent);
        Node* node = Node::create();
        node->setContentSize({100, 100});
        node->setPosition(200, 200);
        parent->addChild(node);
        return node;
    }
    BaseView* view() {
        auto* v = BaseView::create();
        UiLayer::getInstance()->addChild(v);
        return v;
    }
};
}  // namespace

TEST_F(ViewBase, ScreenMetricsOnTwoWindows) {
    struct Case {
        Size window;
        // The big scale is the larger of the two window-to-design ratios and the small scale the
        // lesser. For 1080 × 1920 they are 1920 / 1024 = 1.875 and 1080 / 680 = 1.5882; for 1536 ×
        // 2048 the width gives the larger one, 2.2588.
        float big, small;
    } cases[] = {{{1080, 1920}, 1.875f, 1.5882f}, {{1536, 2048}, 2.2588f, 2.0f}, {{680, 1024}, 1, 1}};
    for (const Case& c : cases) {
        director()->setWinSize(c.window);
        auto* screens = ScreenManager::getInstance();
        EXPECT_NEAR(screens->getScreenBigScale(680, 1024), c.big, 1e-3);
        EXPECT_NEAR(screens->getScreenSmallScale(680, 1024), c.small, 1e-3);
        EXPECT_NEAR(screens->getScreenFullScaleX(680), c.window.width / 680, 1e-4);
        EXPECT_NEAR(screens->getScreenFullScaleY(1024), c.window.height / 1024, 1e-4);
    }
}

TEST_F(ViewBase, NodeScaleAndAncestorVisibility) {
    Node* parent;
    Node* node = box(parent);
    parent->setScale(2, 3);
    node->setScale(0.5f);
    auto* screens = ScreenManager::getInstance();
    // Scales multiply down the tree: 2 × 0.5 = 1 across and 3 × 0.5 = 1.5 up.
    EXPECT_FLOAT_EQ(screens->getScreenNodeScaleX(node), 1);
    EXPECT_FLOAT_EQ(screens->getScreenNodeScaleY(node), 1.5f);
    node->setVisible(false);
    EXPECT_TRUE(screens->getScreenNodeVisible(node));  // its own flag is not looked at
    node->setVisible(true);
    UiLayer::getInstance()->setVisible(false);  // a grandparent
    EXPECT_FALSE(screens->getScreenNodeVisible(node));
    // The layer is a shared singleton, so its flag is put back.
    UiLayer::getInstance()->setVisible(true);
}

TEST_F(ViewBase, HitTestsRespectOpacityVisibilityAndTheNearSquare) {
    Node* parent;
    Node* node = box(parent);
    BaseView* v = view();
    Vec2 inside{250, 250};
    EXPECT_TRUE(v->getIsClickNode(node, inside));
    // The box ends at x = 300, so 350 is outside.
    EXPECT_FALSE(v->getIsClickNode(node, {350, 250}));
    EXPECT_FALSE(v->getIsClickNode(nullptr, inside));
    node->setOpacity(0);
    EXPECT_FALSE(v->getIsClickNode(node, inside));
    EXPECT_FALSE(v->getIsClickNodeRect(node, inside, 40));
    // An opacity of 1 out of 255 already counts as hittable, which leaves the hidden parent as the
    // one reason for the next miss.
    node->setOpacity(1);
    parent->setVisible(false);
    EXPECT_FALSE(v->getIsClickNode(node, inside));
    parent->setVisible(true);
    // 15 points right of the box: a 40-point square reaches in; 25 points: it does not.
    EXPECT_TRUE(v->getIsClickNodeRect(node, {315, 250}, 40));
    EXPECT_FALSE(v->getIsClickNodeRect(node, {325, 250}, 40));
}

TEST_F(ViewBase, ClosingAPopupTwiceRunsOneAnimationAndOneCallback) {
    BaseView* host = view();
    // The test's own reference keeps the pop-up alive after its removal, so its parent can still
    // be read at the end.
    RefPtr<BaseView> popup(BaseView::create());
    Node* ui = Node::create();
    ui->setScale(2);
    popup->addChild(ui);
    popup->setUINode(ui);
    host->addSUINode(popup.get(), ADD_UI_SCALE);
    // The opening animation starts from nothing and must return to the node's own scale of 2, not
    // to 1.
    EXPECT_FLOAT_EQ(ui->getScale(), 0);
    seconds(0.6);
    EXPECT_FLOAT_EQ(ui->getScale(), 2);
    int calls = 0;
    host->removeSUINode(popup.get(), ADD_UI_SCALE, [&] { ++calls; });
    // Adding 10 tells the callbacks apart: a total of 1 means the first ran alone, 10 the second
    // alone, and 11 both.
    host->removeSUINode(popup.get(), ADD_UI_SCALE, [&] { calls += 10; });
    // The closing flag is already set before the animation has run a frame.
    EXPECT_TRUE(popup->getIsClose());
    seconds(0.6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(ViewBase, EffectSoundIsRateLimited) {
    BaseView* v = view();
    for (int i = 0; i < 60; ++i) {  // a second of finger movement
        v->onPlayEffect("shua.mp3", 10);
        frames(1);
    }
    EXPECT_EQ(audio()->getEffectStarts("shua.mp3"), 2);
}

TEST_F(ViewBase, ShadowIsTheSiblingNamedYingziWithTheSameTag) {
    Node* parent;
    Node* node = box(parent);
    node->setTag(3);
    // A decoy with the right name and the wrong tag. It is added first, so a search by name alone
    // would return it.
    Node* other = Node::create();
    other->setName("yingzi");
    other->setTag(2);
    Node* shadow = Node::create();
    shadow->setName("yingzi");
    shadow->setTag(3);
    parent->addChild(other);
    parent->addChild(shadow);
    EXPECT_EQ(view()->getYingZi(node), shadow);
}

TEST_F(ViewBase, FiniteParticleEmitterRemovesItselfWhenItsLastParticleDies) {
    auto plist = dataFolder / "burst.plist";
    std::ofstream(plist) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>20</real><key>particleLifespan</key><real>0.3</real>
<key>particleLifespanVariance</key><real>0</real><key>duration</key><real>0.2</real>
<key>emitterType</key><real>0</real><key>speed</key><real>50</real>
<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>2</real>
<key>startColorAlpha</key><real>1</real><key>startColorRed</key><real>1</real>
<key>textureFileName</key><string>xingxing.png</string>
</dict></plist>)";
    // Counts just the particle systems, so other children of the layer do not disturb the
    // comparison.
    auto emitters = [] {
        int n = 0;
        for (Node* child : EffectLayer::getInstance()->getChildren())
            n += dynamic_cast<ParticleSystem*>(child) != nullptr;
        return n;
    };
    int before = emitters();
    EffectLayer::getInstance()->addParticle(plist.string(), Vec2{100, 100});
    EXPECT_EQ(emitters(), before + 1);
    // Emission lasts 0.2 s and the last particle lives 0.3 s more, so the emitter is due to go
    // after about 0.5 s.
    seconds(1.0);
    EXPECT_EQ(emitters(), before);
}
