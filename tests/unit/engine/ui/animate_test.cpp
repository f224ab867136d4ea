// Frame animation on real textures, on the virtual clock.
#include "engine/ui/Animate.h"
#include "engine/core/CompositeActions.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

using AnimateTest = RenderStage;

TEST_F(AnimateTest, SwapsFramesOnTime) {
    writePicture(pictures, "hand1.png", solidImage(8, 8, kRed));
    writePicture(pictures, "hand2.png", solidImage(8, 8, kGreen));
    Sprite* hand = Sprite::create("hand1.png");
    hand->setPosition(20, 20);
    scene->addChild(hand);
    // Two frames remain once the missing one is dropped, so the duration is 2 frames × 0.3 s × 2
    // loops = 1.2 s.
    Animate* animate = Animate::create({"hand1.png", "missing.png", "hand2.png"}, 0.3f, 2);
    ASSERT_TRUE(animate);
    EXPECT_EQ(animate->getFrameCount(), 2u) << "missing pictures are dropped";
    EXPECT_NEAR(animate->getDuration(), 1.2, 1e-6);
    hand->runAction(animate);

    struct Step {
        double wait;
        Color4B shown;
    };
    // The samples fall at 0.1, 0.4, 0.7, 1.0 and 1.5 s. Frames change at 0.3, 0.6 and 0.9 s, so
    // each of the first four is 0.1 s into its frame, clear of rounding at the change; the last
    // comes after the end.
    for (const Step& s :
         {Step{0.1, kRed}, Step{0.3, kGreen}, Step{0.3, kRed}, Step{0.3, kGreen}, Step{0.5, kGreen}}) {
        seconds(s.wait);
        EXPECT_TRUE(colorNear(at(frame(), 20, 20), s.shown))
            << "after " << director()->getTotalTime() << " s";
    }
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u) << "two loops, then the last frame stays";
}

TEST_F(AnimateTest, LoopsForeverAndNeedsFrames) {
    RefPtr<Texture> a = solidTexture(4, 4, kRed), b = solidTexture(4, 4, kBlue);
    Sprite* sprite = Sprite::createWithTexture(a.get());
    scene->addChild(sprite);
    sprite->runAction(RepeatForever::create(Animate::createWithTextures({a.get(), b.get()}, 0.5f)));
    // One loop lasts 2 × 0.5 = 1 s, so 10.25 s is 0.25 s into the first frame and 10.75 s is 0.25
    // s into the second.
    seconds(10.25);
    EXPECT_EQ(sprite->getTexture(), a.get());
    seconds(0.5);
    EXPECT_EQ(sprite->getTexture(), b.get());
    // With no usable frame left the result is null, so callers have to check it.
    EXPECT_EQ(Animate::createWithTextures({nullptr}, 0.1f), nullptr);
    EXPECT_EQ(Animate::create(std::vector<std::string>{"missing.png"}, 0.1f), nullptr);
}

}  // namespace
}  // namespace engine::testing
