// Off-screen canvases: read-back orientation, drawing without frames, and saves deferred to a frame.
#include "engine/render/RenderCanvas.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

// Draws known colours into off-screen canvases and reads them back through newImage(), a rendered
// frame or a saved PNG. Tests other than the one with a half-transparent parent start from
// redOverBlue(), whose uneven picture exposes a vertical flip. newImage() counts rows from the top
// while at() counts from the bottom, so height y in a frame is row kHeight - 1 - y in a read-back.
// Deferred saves report through callbacks, which run with the next renderFrame() or when the
// context closes.
class CanvasTest : public RenderStage {
protected:
    // A window-sized canvas holding red above blue (the split at y = 32), drawn without any frame.
    RenderCanvas* redOverBlue() {
        Image picture = solidImage(kWidth, kHeight, kRed);
        for (int y = kHeight / 2; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture.setPixel(x, y, kBlue);  // rows top first
        Sprite* source = Sprite::createWithTexture(Texture::create(picture));
        // With its lower-left corner on the origin the picture fills the canvas exactly; a centred
        // anchor would put three quarters of it outside.
        source->setAnchorPoint({0, 0});
        RenderCanvas* canvas = RenderCanvas::create();
        canvas->drawNode(source);
        return canvas;
    }
};

TEST_F(CanvasTest, ReadsBackUprightAndStoresRowsBottomUp) {
    RenderCanvas* canvas = redOverBlue();
    ASSERT_TRUE(canvas);
    // create() was given no size, so the canvas takes that of the window.
    EXPECT_EQ(canvas->getContentSize(), Size(kWidth, kHeight));

    Image read = canvas->newImage();
    ASSERT_EQ(read.width(), kWidth);
    EXPECT_TRUE(colorNear(read.pixel(5, 0), kRed)) << "first row of the image is the top";
    EXPECT_TRUE(colorNear(read.pixel(5, kHeight - 1), kBlue));

    // The canvas's own sprite shows the picture upright; a plain sprite on its texture shows it upside
    // down, and flipping that sprite in y brings it upright again.
    struct Case {
        const char* what;
        Node* node;
        Color4B top, bottom;
    };
    // The texture's rows lie bottom up, so a sprite that takes the first row for the top shows
    // blue above red.
    Sprite* plain = Sprite::createWithTexture(canvas->getTexture());
    Sprite* flipped = Sprite::createWithTexture(canvas->getTexture());
    flipped->setFlippedY(true);
    for (const Case& c : {Case{"canvas", canvas, kRed, kBlue}, Case{"plain sprite", plain, kBlue, kRed},
                          Case{"flipped sprite", flipped, kRed, kBlue}}) {
        // Each node covers the whole window, so one left over from the previous case could stand
        // in for a node that draws nothing.
        scene->removeAllChildren();
        scene->addChild(c.node);
        c.node->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        Image f = frame();
        EXPECT_TRUE(colorNear(at(f, 5, kHeight - 3), c.top)) << c.what;
        EXPECT_TRUE(colorNear(at(f, 5, 2), c.bottom)) << c.what;
    }
}

// drawNode() is handed the child alone, so the position and opacity expected here can come only
// through its parent.
TEST_F(CanvasTest, DrawsNodesWhereTheyAreOnScreen) {
    // A child of a moved, half-transparent parent lands at its world position with the parent's opacity.
    Node* parent = Node::create();
    parent->setPosition(20, 10);
    parent->setOpacity(128);
    scene->addChild(parent);
    Sprite* dot = Sprite::createWithTexture(solidTexture(4, 4, kWhite));
    dot->setAnchorPoint({0, 0});
    parent->addChild(dot);
    RenderCanvas* canvas = RenderCanvas::create();
    // The opaque ground makes the blend measurable: white at 128 of 255 over green gives about
    // 128, 255, 128.
    canvas->clear({0, 255, 0, 255});
    canvas->begin();
    canvas->drawNode(dot);
    canvas->end();
    Image read = canvas->newImage();
    // Height 11 is row 52 from the top. The dot covers x 20 to 23, so x = 21 is inside it and x =
    // 19 just outside.
    EXPECT_TRUE(colorNear(read.pixel(21, kHeight - 1 - 11), {128, 255, 128, 255}));
    EXPECT_TRUE(colorNear(read.pixel(19, kHeight - 1 - 11), kGreen));

    // Without a colour, clear() leaves full transparency, alpha included, and not opaque black.
    canvas->clear();
    EXPECT_TRUE(colorNear(canvas->newImage().pixel(21, kHeight - 1 - 11), {0, 0, 0, 0}));
}

TEST_F(CanvasTest, SavesUprightPicturesNowOrWithTheNextFrame) {
    RefPtr<RenderCanvas> canvas = redOverBlue();
    std::string now = pictures.file("now.png"), later = pictures.file("later.png");
    ASSERT_TRUE(canvas->saveToFile(now));
    Image saved;
    ASSERT_TRUE(Image::loadFile(now, saved));
    EXPECT_TRUE(colorNear(saved.pixel(3, 0), kRed));
    EXPECT_TRUE(colorNear(saved.pixel(3, kHeight - 1), kBlue));

    // A list instead of a flag also shows how often the callback ran.
    std::vector<bool> results;
    canvas->saveToFileDeferred(later, [&](bool ok) { results.push_back(ok); });
    canvas.reset();  // the queued save keeps the canvas
    // Draining the pool drops the last reference of the test's side, so a save that did not hold
    // the canvas would have nothing left to write.
    AutoreleasePool::instance().drain();
    EXPECT_TRUE(context->hasPendingFrameWork());
    EXPECT_FALSE(std::filesystem::exists(later)) << "nothing is written before the frame";
    context->renderFrame();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(context->hasPendingFrameWork());
    ASSERT_TRUE(Image::loadFile(later, saved));
    EXPECT_TRUE(colorNear(saved.pixel(3, 0), kRed));

    context->renderFrame();
    EXPECT_EQ(results.size(), 1u) << "a save runs once";
}

TEST_F(CanvasTest, ReportsSavesThatCouldNotHappen) {
    std::vector<bool> results;
    RenderCanvas* canvas = redOverBlue();
    // The failing save is queued first to show that it does not stop the next one and that results
    // come in queue order.
    canvas->saveToFileDeferred(pictures.file("no/such/folder/x.png"),
                               [&](bool ok) { results.push_back(ok); });
    canvas->saveToFileDeferred(pictures.file("lost.png"), [&](bool ok) { results.push_back(ok); });
    context->renderFrame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0]) << "an unwritable path";
    EXPECT_TRUE(results[1]);

    canvas->saveToFileDeferred(pictures.file("never.png"), [&](bool ok) { results.push_back(ok); });
    // No frame will come, so closing has to run the callback with false itself; otherwise the
    // caller would wait for ever.
    context.reset();  // the context closes before another frame
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[2]);
    EXPECT_FALSE(std::filesystem::exists(pictures.file("never.png")));
}

TEST_F(CanvasTest, DoesNotDrawItselfIntoItself) {
    RenderCanvas* canvas = redOverBlue();
    scene->addChild(canvas);
    canvas->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    canvas->clear({0, 255, 0, 255});
    // The canvas covers its own target. Sampling a texture while rendering into it is undefined in
    // GL, so the colour set by clear() is expected to stay.
    canvas->drawNode(scene);  // the scene holds the canvas
    EXPECT_TRUE(colorNear(canvas->newImage().pixel(5, 5), kGreen));
}

}  // namespace
}  // namespace engine::testing
