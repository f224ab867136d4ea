// Sprites and progress bars: pictures by name, texture swaps, flips, and partial bars.
#include "engine/ui/Sprite.h"
#include "engine/ui/ProgressBar.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

class SpriteTest : public RenderStage {
protected:
    // 20 × 10: red on the left half, green on the right.
    static Image halves() {
        // Columns 10 to 19 are painted over below, so a mirrored copy differs from the original in
        // both halves.
        Image image = solidImage(20, 10, kRed);
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                image.setPixel(x, y, kGreen);
        return image;
    }
};

TEST_F(SpriteTest, LoadsPicturesByNameOrFailsForMissingOnes) {
    writePicture(pictures, "dot.png", solidImage(6, 4, kRed));
    Sprite* dot = Sprite::create("dot.png");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->getContentSize(), Size(6, 4));
    EXPECT_EQ(dot->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(dot->getTexture()->getName(), "dot.png");
    // A missing name gives null from create and false from setTexture. The failed swap must also
    // leave the old texture in place, which the last check confirms.
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    EXPECT_FALSE(dot->setTexture("nothing.png"));
    EXPECT_EQ(dot->getTexture()->getName(), "dot.png");
}

TEST_F(SpriteTest, TakesOrKeepsTheSizeOfANewTexture) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(8, 8, kRed));
    // Without a second argument the sprite takes the new picture's size. With true it stays 4 × 2
    // although the next picture is 16 × 16.
    sprite->setTexture(solidTexture(4, 2, kGreen));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    sprite->setTexture(solidTexture(16, 16, kBlue), true);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));

    // Kept size stretches the picture over it.
    sprite->setContentSize({30, 30});
    // Centred at 32 with a size of 30, the sprite spans 17 to 47 on both axes, so 18 and 46 lie
    // just inside opposite corners. An unstretched 16 × 16 picture would end at 40 and miss both.
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    Image f = frame();
    EXPECT_TRUE(colorNear(at(f, 18, 18), kBlue));
    EXPECT_TRUE(colorNear(at(f, 46, 46), kBlue));
}

TEST_F(SpriteTest, FlipsHorizontallyAndVertically) {
    // Row 0 is the picture's top, while the probes count y upwards: unflipped, red shows at y 35
    // and blue at y 29.
    Image topRed = solidImage(10, 10, kBlue);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            topRed.setPixel(x, y, kRed);
    struct Case {
        Image picture;
        bool flipX, flipY;
        Color4B probeA, probeB;  // left/right for the halves, top/bottom for topRed
    };
    for (const Case& c :
         {Case{halves(), false, false, kRed, kGreen}, Case{halves(), true, false, kGreen, kRed},
          Case{topRed, false, false, kRed, kBlue}, Case{topRed, false, true, kBlue, kRed}}) {
        // The previous case's sprite sat at the same place and would otherwise still be in the
        // scene.
        scene->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(Texture::create(c.picture));
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setPosition(32, 32);
        scene->addChild(sprite);
        Image f = frame();
        // Only halves() is 20 wide, so the width picks the probes. That sprite spans x 22 to 42
        // and is probed at 26 and 38; the other spans y 27 to 37.
        bool sideways = c.picture.width() == 20;
        Color4B a = sideways ? at(f, 26, 32) : at(f, 32, 35), b = sideways ? at(f, 38, 32) : at(f, 32, 29);
        EXPECT_TRUE(colorNear(a, c.probeA)) << "flipX " << c.flipX << " flipY " << c.flipY;
        EXPECT_TRUE(colorNear(b, c.probeB)) << "flipX " << c.flipX << " flipY " << c.flipY;
    }
}

TEST_F(SpriteTest, ProgressBarShowsTheLeftPercent) {
    writePicture(pictures, "bar.png", solidImage(40, 4, kGreen));
    ProgressBar* bar = ProgressBar::create("bar.png");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setAnchorPoint({0, 0});
    bar->setPosition(10, 10);
    scene->addChild(bar);
    struct Case {
        float set, expected;
        int lastGreen;  // -1: none
    };
    // The last green column is 10 + 40 × percent / 100 - 1, so 50 gives 29 and 25 gives 19. Values
    // of 150 and -5 are clamped to 100 and 0.
    for (const Case& c : {Case{50, 50, 29}, Case{25, 25, 19}, Case{100, 100, 49}, Case{150, 100, 49},
                          Case{-5, 0, -1}, Case{0, 0, -1}}) {
        bar->setPercent(c.set);
        EXPECT_EQ(bar->getPercent(), c.expected);
        EXPECT_EQ(bar->getContentSize(), Size(40, 4)) << "the bar keeps its size";
        Image f = frame();
        if (c.lastGreen >= 0) {
            EXPECT_TRUE(colorNear(at(f, 10, 11), kGreen)) << c.set;
            EXPECT_TRUE(colorNear(at(f, c.lastGreen, 11), kGreen)) << c.set;
        }
        // The column just past the fill must be background, which pins the edge to one pixel; an
        // empty bar is probed at its own first column, 10.
        EXPECT_TRUE(colorNear(at(f, c.lastGreen < 0 ? 10 : c.lastGreen + 1, 11), kBlack)) << c.set;
    }
    EXPECT_EQ(ProgressBar::create("nothing.png"), nullptr);
}

}  // namespace
}  // namespace engine::testing
