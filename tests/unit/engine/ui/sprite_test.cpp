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
    // The anchor is the centre, so the positions set in the tests below are centres unless a test
    // changes the anchor.
    EXPECT_EQ(dot->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(dot->getTexture()->getName(), "dot.png");
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    // A failed swap reports false and leaves the sprite with the texture it had.
    EXPECT_FALSE(dot->setTexture("nothing.png"));
    EXPECT_EQ(dot->getTexture()->getName(), "dot.png");
}

TEST_F(SpriteTest, TakesOrKeepsTheSizeOfANewTexture) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(8, 8, kRed));
    sprite->setTexture(solidTexture(4, 2, kGreen));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    // The second argument keeps the content size, so 4 × 2 stays although the texture is 16 × 16.
    sprite->setTexture(solidTexture(16, 16, kBlue), true);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));

    // Kept size stretches the picture over it.
    sprite->setContentSize({30, 30});
    // Centred at 32, the 30 × 30 sprite covers 17 to 47 on both axes. The probes at 18 and 46 lie
    // just inside two opposite corners; at its own 16 × 16 the picture would cover only 24 to 40
    // and miss them.
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    Image f = frame();
    EXPECT_TRUE(colorNear(at(f, 18, 18), kBlue));
    EXPECT_TRUE(colorNear(at(f, 46, 46), kBlue));
}

TEST_F(SpriteTest, FlipsHorizontallyAndVertically) {
    // Image rows count from the top, so rows 0 to 4 are the upper half.
    Image topRed = solidImage(10, 10, kBlue);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            topRed.setPixel(x, y, kRed);
    struct Case {
        Image picture;
        bool flipX, flipY;
        Color4B probeA, probeB;  // left/right for the halves, top/bottom for topRed
    };
    // Each picture is drawn unflipped and then flipped along the axis on which its colours differ,
    // so the two probes must swap colours.
    for (const Case& c :
         {Case{halves(), false, false, kRed, kGreen}, Case{halves(), true, false, kGreen, kRed},
          Case{topRed, false, false, kRed, kBlue}, Case{topRed, false, true, kBlue, kRed}}) {
        // The sprite of the case before would otherwise still be in the scene under the new one.
        scene->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(Texture::create(c.picture));
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setPosition(32, 32);
        scene->addChild(sprite);
        Image f = frame();
        bool sideways = c.picture.width() == 20;
        // Frame y grows upwards, so 35 is in the upper half of the 10 × 10 picture, which covers
        // 27 to 37, and 29 in the lower. The 20 wide picture covers 22 to 42, with 26 on its left
        // half and 38 on its right.
        Color4B a = sideways ? at(f, 26, 32) : at(f, 32, 35), b = sideways ? at(f, 38, 32) : at(f, 32, 29);
        EXPECT_TRUE(colorNear(a, c.probeA)) << "flipX " << c.flipX << " flipY " << c.flipY;
        EXPECT_TRUE(colorNear(b, c.probeB)) << "flipX " << c.flipX << " flipY " << c.flipY;
    }
}

// Where a sprite has pixels, in its content space: what drop targets test a finger against.
TEST_F(SpriteTest, DrawnRectsAreTheStoredPiecesOfATrimmedPictureWhereTheyShow) {
    // Turns each rectangle into x, y, width and height, so that whole lists can be compared and
    // printed.
    auto rects = [](const Sprite& sprite) {
        std::vector<std::vector<float>> out;
        for (const Rect& r : sprite.getDrawnRects())
            out.push_back({r.minX(), r.minY(), r.size.width, r.size.height});
        return out;
    };
    // A 40 × 20 picture stored as 30 × 14 pixels from (4, 2), drawn as two pieces with a gap between.
    PicturePlacement placement{40, 20, 4, 2, {{0, 0, 10, 14}, {20, 0, 10, 14}}};
    Sprite* sparse = Sprite::createWithTexture(Texture::create(solidImage(30, 14, kRed), "", placement));
    ASSERT_TRUE(sparse);
    sparse->setContentSize({80, 40});  // drawn twice as large
    using Rects = std::vector<std::vector<float>>;
    // The stored part starts 2 rows from the top, which leaves 20 - 2 - 14 = 4 below it. Doubled,
    // the first piece is at x 4 * 2 = 8, y 4 * 2 = 8 and measures 20 × 28; the second is at x (4 +
    // 20) * 2 = 48.
    EXPECT_EQ(rects(*sparse), (Rects{{8, 8, 20, 28}, {48, 8, 20, 28}}));
    sparse->setFlippedX(true);
    sparse->setFlippedY(true);
    // Flips mirror each piece within the 80 × 40 content size: x becomes 80 - 8 - 20 = 52 and 80 -
    // 48 - 20 = 12, y becomes 40 - 8 - 28 = 4. The pieces keep their order.
    EXPECT_EQ(rects(*sparse), (Rects{{52, 4, 20, 28}, {12, 4, 20, 28}}));

    // Trimmed without pieces: the stored rectangle; whole: all of it; without a picture: nothing.
    Sprite* trimmed = Sprite::createWithTexture(
        Texture::create(solidImage(30, 14, kRed), "", PicturePlacement{40, 20, 4, 2}));
    EXPECT_EQ(rects(*trimmed), (Rects{{4, 4, 30, 14}}));
    EXPECT_EQ(rects(*Sprite::createWithTexture(solidTexture(6, 4, kRed))), (Rects{{0, 0, 6, 4}}));
    EXPECT_TRUE(rects(*Sprite::create()).empty());
}

TEST_F(SpriteTest, ProgressBarShowsTheLeftPercent) {
    writePicture(pictures, "bar.png", solidImage(40, 4, kGreen));
    ProgressBar* bar = ProgressBar::create("bar.png");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercent(), 100);
    // With the corner as anchor, the bar covers x 10 to 49 and y 10 to 13, so row 11 runs through
    // it.
    bar->setAnchorPoint({0, 0});
    bar->setPosition(10, 10);
    scene->addChild(bar);
    struct Case {
        float set, expected;
        int lastGreen;  // -1: none
    };
    // Half of 40 pixels is 20, so green ends at 10 + 20 - 1 = 29; a quarter ends at 19. 150 is
    // clamped to 100 and -5 to 0.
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
        // The pixel just after the filled part must show the background, which catches a bar drawn
        // too long or squeezed instead of cut. With nothing filled, that is the bar's first pixel,
        // 10.
        EXPECT_TRUE(colorNear(at(f, c.lastGreen < 0 ? 10 : c.lastGreen + 1, 11), kBlack)) << c.set;
    }
    EXPECT_EQ(ProgressBar::create("nothing.png"), nullptr);
}

}  // namespace
}  // namespace engine::testing
