// Updating a rectangle of a texture: only that part changes, with or without a renderer yet.
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

using TextureRegionTest = RenderStage;

// A red picture whose every pixel has since turned blue, but for a green rectangle at (2, 1), 3 × 4
// (rows from the top); half-transparent green, so the premultiplied path shows.
constexpr Color4B kHalfGreen{0, 255, 0, 128};
Image repainted() {
    Image image = solidImage(8, 8, kBlue);
    for (int y = 1; y < 5; ++y)
        for (int x = 2; x < 5; ++x)
            image.setPixel(x, y, kHalfGreen);
    return image;
}

// Frames show the sprite's picture at the window's lower-left corner; (x, y) counted from the top row.
void expectOnlyTheRectangleChanged(const Image& frame) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 5;
            Color4B want = inside ? Color4B{0, 128, 0, 255} : kRed;
            EXPECT_TRUE(colorNear(frame.pixel(x, frame.height() - 8 + y), want)) << x << ", " << y;
        }
}

Sprite* cornerSprite(Texture* texture) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

TEST_F(TextureRegionTest, SendsOnlyTheRectangle) {
    RefPtr<Texture> texture = solidTexture(8, 8, kRed);
    scene->addChild(cornerSprite(texture.get()));
    frame();
    EXPECT_TRUE(texture->updateRegion(repainted(), 2, 1, 3, 4));
    expectOnlyTheRectangleChanged(frame());
}

TEST_F(TextureRegionTest, ClipsTheRectangleToThePicture) {
    RefPtr<Texture> texture = solidTexture(8, 8, kRed);
    scene->addChild(cornerSprite(texture.get()));
    Image image = solidImage(8, 8, kBlue);
    EXPECT_TRUE(texture->updateRegion(image, 6, -3, 10, 5));  // columns 6 … 7 of rows 0 … 1
    EXPECT_TRUE(texture->updateRegion(image, 20, 20, 4, 4));  // nothing of the picture
    Image f = frame();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_TRUE(colorNear(f.pixel(x, f.height() - 8 + y), x >= 6 && y < 2 ? kBlue : kRed))
                << x << ", " << y;
}

TEST_F(TextureRegionTest, WaitingPixelsTakeTheRectangleBeforeTheFirstUpload) {
    context.reset();  // no renderer: the texture keeps its pixels in memory
    RefPtr<Texture> texture = solidTexture(8, 8, kRed);
    EXPECT_TRUE(texture->updateRegion(repainted(), 2, 1, 3, 4));
    openContext();
    ASSERT_TRUE(context);
    scene->addChild(cornerSprite(texture.get()));
    expectOnlyTheRectangleChanged(frame());
}

// An opaque picture draws without blending, so it must stop counting as opaque the moment any pixel
// of it is not, and count again only when every pixel is known to be.
TEST_F(TextureRegionTest, OpaqueOnlyWhileEveryPixelIs) {
    RefPtr<Texture> texture = solidTexture(8, 8, kRed);
    scene->addChild(cornerSprite(texture.get()));
    frame();
    EXPECT_TRUE(texture->isOpaque());
    ASSERT_TRUE(texture->updateRegion(solidImage(8, 8, kGreen), 0, 0, 2, 2));
    EXPECT_TRUE(texture->isOpaque()) << "an opaque rectangle keeps it so";
    ASSERT_TRUE(texture->updateRegion(repainted(), 2, 1, 1, 1));
    EXPECT_FALSE(texture->isOpaque()) << "one half-transparent pixel";
    ASSERT_TRUE(texture->updateRegion(solidImage(8, 8, kGreen), 2, 1, 1, 1));
    EXPECT_FALSE(texture->isOpaque()) << "a rectangle cannot vouch for the rest";
    ASSERT_TRUE(texture->update(solidImage(8, 8, kBlue)));
    EXPECT_TRUE(texture->isOpaque()) << "a whole new picture can";
    EXPECT_TRUE(colorNear(frame().pixel(0, kHeight - 1), kBlue));
    RefPtr<Texture> target = Texture::createRenderTarget(8, 8);
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->isOpaque());
    for (bool opaque : {false, true}) {
        RefPtr<Texture> packed =
            Texture::createOnPage(texture.get(), {0, 0, 4, 4}, {4, 4, 0, 0}, "p", opaque);
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed->isOpaque(), opaque) << "a picture on a page is as its page was made";
    }
}

// A large picture goes up a band of rows at a time: every row must land in its place.
TEST_F(TextureRegionTest, ALargePictureArrivesRowByRow) {
    constexpr int kSide = 300;  // more rows than one band of this width holds
    Image rows(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            rows.setPixel(x, y, {uint8_t(y), uint8_t(y >> 8 ? 200 : 40), 90, 255});
    Sprite* sprite = cornerSprite(Texture::create(rows));
    // Window rows 0..63 (from the bottom) show picture rows 253..190, across the bands' seam.
    sprite->setPosition(0, -46);
    scene->addChild(sprite);
    Image f = frame();
    for (int y = 0; y < kHeight; ++y) {
        int row = 253 - y;
        EXPECT_TRUE(colorNear(at(f, 5, y), {uint8_t(row), 40, 90, 255}, 0)) << "picture row " << row;
    }
}

TEST_F(TextureRegionTest, RefusesAnotherSizeAndRenderTargets) {
    RefPtr<Texture> texture = solidTexture(8, 8, kRed);
    scene->addChild(cornerSprite(texture.get()));
    EXPECT_FALSE(texture->updateRegion(solidImage(8, 7, kBlue), 0, 0, 8, 7));
    EXPECT_FALSE(texture->updateRegion(Image(), 0, 0, 8, 8));
    Image f = frame();
    EXPECT_TRUE(colorNear(f.pixel(3, f.height() - 4), kRed));
    RefPtr<Texture> target = Texture::createRenderTarget(8, 8);
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->updateRegion(solidImage(8, 8, kBlue), 0, 0, 8, 8));
}

}  // namespace
}  // namespace engine::testing
