// Pictures stored trimmed: a texture of the stored pixels and their placement lays out and draws as
// the whole picture, through sprites turned, scaled and flipped, a bar showing part of it and particles'
// free quads, and a part that shows none of the stored pixels draws nothing.
#include "engine/render/Renderer.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

using TrimmedTexture = RenderStage;

// A 20 × 16 picture, transparent but for a block of two colours at x 5…10, y 4…11 (rows from the top).
Image wholePicture() {
    Image whole(20, 16);
    for (int y = 4; y < 12; ++y)
        for (int x = 5; x < 11; ++x)
            whole.setPixel(x, y, x < 8 ? kRed : kGreen);
    return whole;
}

// The block with a transparent pixel around it, as the build stores it; split, it is drawn as two
// pieces that touch inside the red.
Texture* trimmedTexture(bool split = false) {
    Image whole = wholePicture(), stored(8, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x)
            stored.setPixel(x, y, whole.pixel(x + 4, y + 3));
    std::vector<PictureRect> pieces;
    if (split) pieces = {{0, 0, 3, 10}, {3, 0, 5, 10}};
    return Texture::create(stored, "block.png", PicturePlacement{20, 16, 4, 3, pieces});
}

bool sameFrame(const Image& a, const Image& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!colorNear(a.pixel(x, y), b.pixel(x, y))) return false;
    return true;
}

TEST_F(TrimmedTexture, ASpriteLaysOutAndDrawsAsTheWholePicture) {
    RefPtr<Texture> whole = Texture::create(wholePicture()), trimmed = trimmedTexture(),
                    split = trimmedTexture(true);
    Texture* const drawn[] = {whole.get(), trimmed.get(), split.get()};
    EXPECT_EQ(trimmed->getContentSize(), (Size{20, 16}));
    EXPECT_TRUE(trimmed->isTrimmed());
    struct Case {
        float rotation, scaleX, scaleY;
        bool flipX, flipY;
        Size size;  // stretched to, or the picture's own
    };
    for (const Case& c : {Case{0, 1, 1, false, false, {}}, Case{30, 1.5f, 2, false, false, {}},
                          Case{-75, 1, 0.7f, true, false, {}}, Case{180, 2, 2, true, true, {}},
                          Case{90, 1.3f, 1, false, true, {}}, Case{10, 1, 1, false, false, {33, 21}}}) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation);
        Image frames[3];
        for (int i = 0; i < 3; ++i) {
            scene->removeAllChildren();
            Sprite* sprite = Sprite::createWithTexture(drawn[i]);
            sprite->setPosition({30, 34});
            sprite->setRotation(c.rotation);
            sprite->setScaleX(c.scaleX);
            sprite->setScaleY(c.scaleY);
            sprite->setFlippedX(c.flipX);
            sprite->setFlippedY(c.flipY);
            if (c.size.width > 0) sprite->setContentSize(c.size);
            scene->addChild(sprite);
            frames[i] = frame();
        }
        EXPECT_TRUE(sameFrame(frames[0], frames[1]));
        EXPECT_TRUE(sameFrame(frames[0], frames[2])) << "split in pieces";
    }
}

TEST_F(TrimmedTexture, ABarShowsThePartOfTheWholePictureItsPercentSays) {
    RefPtr<Texture> whole = Texture::create(wholePicture()), trimmed = trimmedTexture();
    for (float percent : {100.0f, 40.0f, 30.0f}) {
        SCOPED_TRACE(percent);
        Image frames[2];
        unsigned quads[2] = {};
        for (int i = 0; i < 2; ++i) {
            scene->removeAllChildren();
            auto* bar = engine::create<ProgressBar>();
            bar->setTexture(i ? trimmed.get() : whole.get());
            bar->setScale(2);
            bar->setPosition({32, 32});
            bar->setPercent(percent);
            scene->addChild(bar);
            frames[i] = frame();
            quads[i] = context->getLastFrameStats().quads;
        }
        EXPECT_TRUE(sameFrame(frames[0], frames[1]));
        EXPECT_EQ(quads[1], 1u);  // 30 % ends at x 6, inside the stored x 4…12
    }
    scene->removeAllChildren();
    auto* bar = engine::create<ProgressBar>();
    bar->setTexture(trimmed.get());
    bar->setPercent(15);  // x 0…3 of the whole: none of the stored pixels
    scene->addChild(bar);
    context->renderFrame();
    EXPECT_EQ(context->getLastFrameStats().quads, 0u);
}

TEST_F(TrimmedTexture, AFreeQuadCoversOnlyTheStoredPixels) {
    RefPtr<Texture> trimmed = trimmedTexture();
    const Vec2 world[4] = {{0, 0}, {40, 0}, {40, 32}, {0, 32}};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Vec2 corners[4] = {world[0], world[1], world[2], world[3]}, coords[4] = {uv[0], uv[1], uv[2], uv[3]};
    ASSERT_TRUE(trimmed->fitQuad(corners, coords));
    // Twice the whole picture's size: the stored x 4…12 and rows 3…13 (y up: 3…13 from the bottom).
    EXPECT_EQ(corners[0], (Vec2{8, 6}));
    EXPECT_EQ(corners[2], (Vec2{24, 26}));
    EXPECT_EQ(coords[0], (Vec2{0, 1}));
    EXPECT_EQ(coords[2], (Vec2{1, 0}));
}

}  // namespace
}  // namespace engine::testing
