// The fluffing machine's switch played with touches on the virtual clock, on the generated documents.
#include <gtest/gtest.h>

#include "app/effects/HeadManager.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/app/GameFixture.h"
#include "workshop/MakeDollTanMianHuaView.h"

using namespace engine;
using namespace game::testing;

namespace {

class Fluffing : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);
        ScreenManager::getInstance()->changeScene(SCENE_MAKEDOLL_TANMIANHUA, false);
        screen = dynamic_cast<MakeDollTanMianHuaView*>(MainLayer::getInstance()->getUINode());
        ASSERT_NE(screen, nullptr);
        seconds(1.5);
    }
    Node* knob() const { return screen->getPart("kaiguan"); }
    // The switch made ready as an emptied plate leaves it, with the tapping hand on it.
    void makeReady(KAIGUAN_STATE ready) {
        // The switch keeps its state in the knob's opacity, so setting the opacity sets the state,
        // and the tests read it back the same way.
        knob()->setOpacity(ready);
        HeadManager::getInstance()->addClickHead(knob(), 8, "");
    }
    bool handShows() const { return EffectLayer::getInstance()->getChildByName("click_head") != nullptr; }
    // The slot's colour beside the white sign under the knob (the ring lets it show through).
    Color4B colourUnderKnob() const {
        auto* slot = dynamic_cast<Sprite*>(screen->getPart("kaiguan_di"));
        Image picture;
        // Reads the colour from the picture file behind the texture, not from the screen. If a
        // link in that chain fails, an empty colour comes back.
        if (!slot || !slot->getTexture() || !Image::load(slot->getTexture()->getName(), picture)) return {};
        Size size = slot->getContentSize();
        Vec2 at = slot->convertToNodeSpace(centreOf(knob())) - Vec2(0.23f * size.width, 0);
        // Node heights count upwards and picture rows downwards, so y is turned over: in a 100 ×
        // 200 slot with a picture of the same size, the point (25, 150) reads the pixel (25, 50).
        return picture.pixel(int(at.x / size.width * picture.width()),
                             int((1 - at.y / size.height) * picture.height()));
    }
    // The margin of 60 keeps white, grey and pale tints out: 200 green against 150 red is not
    // enough.
    static bool green(Color4B c) { return c.g > c.r + 60; }
    static bool red(Color4B c) { return c.r > c.g + 60; }

    MakeDollTanMianHuaView* screen = nullptr;
};

}  // namespace

TEST_F(Fluffing, TheSwitchShowsPlayWhileTheMachineIsOffAndStopWhileItRuns) {
    EXPECT_TRUE(green(colourUnderKnob())) << "off: a tap starts it";
    makeReady(KAIGUAN_READY_ON);
    tap(centreOf(knob()));
    seconds(0.4);
    // The state is asserted first, so that the colour below is read with the machine known to be
    // running.
    ASSERT_EQ(knob()->getOpacity(), KAIGUAN_ON);
    EXPECT_TRUE(red(colourUnderKnob())) << "running: a tap stops it";
}

TEST_F(Fluffing, APressSlidOffTheSwitchLeavesItReadyWithItsHand) {
    for (KAIGUAN_STATE ready : {KAIGUAN_READY_ON, KAIGUAN_READY_OFF}) {
        SCOPED_TRACE(int(ready));
        makeReady(ready);
        float y = knob()->getPositionY();
        auto& events = director()->getEventDispatcher();
        events.touchBegan(0, centreOf(knob()));
        frames(1);
        // The press alone takes the hand away, so finding it again after the slide shows that it
        // was put back.
        EXPECT_FALSE(handShows());
        // Moves well away from the knob before lifting, so the press must not count as a tap.
        events.touchMoved(0, {40, 1800});
        events.touchEnded(0, {40, 1800});
        seconds(0.4);
        EXPECT_EQ(knob()->getOpacity(), ready);
        EXPECT_EQ(knob()->getPositionY(), y);
        EXPECT_TRUE(handShows());
    }
    // A plain tap then switches on.
    makeReady(KAIGUAN_READY_ON);
    tap(centreOf(knob()));
    seconds(0.4);
    EXPECT_EQ(knob()->getOpacity(), KAIGUAN_ON);
    // Switching on also moves the knob to a fixed height, which is what brings another part of the
    // slot beneath it.
    EXPECT_EQ(knob()->getPositionY(), 125);
}
