// The renderer on a headless GL context: transforms, opacity, order, batching and premultiplied edges.
#include <algorithm>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

using RendererTest = RenderStage;

// Checks two opposite corners inside the square and one pixel beyond its left and top edges, so a
// shift by one pixel fails. With anchor (0.5, 0.5) at (20, 20) the square fills pixels 15 to 24
// both ways.
TEST_F(RendererTest, PlacesSpritesByPositionAndAnchor) {
    struct Case {
        Vec2 anchor, position;
        int left, bottom;  // expected lower-left pixel of the 10 × 10 square
    };
    for (const Case& c : {Case{{0.5f, 0.5f}, {20, 20}, 15, 15}, Case{{0, 0}, {20, 20}, 20, 20},
                          Case{{1, 1}, {40, 30}, 30, 20}}) {
        // The scene outlives a case, and the previous square would spoil the black checks.
        scene->removeAllChildren();
        Sprite* square = Sprite::createWithTexture(solidTexture(10, 10, kRed));
        square->setAnchorPoint(c.anchor);
        square->setPosition(c.position);
        scene->addChild(square);
        Image f = frame();
        SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor.x << ", " << c.anchor.y);
        EXPECT_TRUE(colorNear(at(f, c.left, c.bottom), kRed));
        EXPECT_TRUE(colorNear(at(f, c.left + 9, c.bottom + 9), kRed));
        EXPECT_TRUE(colorNear(at(f, c.left - 1, c.bottom), kBlack));
        EXPECT_TRUE(colorNear(at(f, c.left, c.bottom + 10), kBlack));
    }
}

TEST_F(RendererTest, RotatesClockwise) {
    // Left half red, right half green; a quarter turn clockwise puts the green half below the centre.
    Image picture = solidImage(20, 10, kRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixel(x, y, kGreen);
    Sprite* bar = Sprite::createWithTexture(Texture::create(picture));
    bar->setPosition(32, 32);
    bar->setRotation(90);
    scene->addChild(bar);
    // Turned about its centre (32, 32), the 20 × 10 bar covers x 27 to 37 and y 22 to 42. Rows 26
    // and 37 lie in its two halves, while column 38 and row 43 lie just past its edges.
    Image f = frame();
    EXPECT_TRUE(colorNear(at(f, 32, 26), kGreen));
    EXPECT_TRUE(colorNear(at(f, 32, 37), kRed));
    EXPECT_TRUE(colorNear(at(f, 38, 32), kBlack));  // only 10 wide after turning
    EXPECT_TRUE(colorNear(at(f, 32, 43), kBlack));
}

TEST_F(RendererTest, CarriesNonUniformParentScaleThroughChildRotation) {
    // A 10 × 10 square turned 45° inside a parent stretched 2 × 1 is a diamond 28 wide and 14 high;
    // a renderer that scaled after rotating would draw a 21 × 21 square.
    Node* stretch = Node::create();
    stretch->setPosition(32, 32);
    stretch->setScale(2, 1);
    Sprite* square = Sprite::createWithTexture(solidTexture(10, 10, kRed));
    square->setRotation(45);
    stretch->addChild(square);
    scene->addChild(stretch);
    // The diamond reaches about 14 pixels sideways and 7 up from the centre. So 12 to either side
    // is inside, 9 up is outside, and (8, 8) is outside because 8/14 + 8/7 is more than 1.
    Image f = frame();
    EXPECT_TRUE(colorNear(at(f, 32 + 12, 32), kRed));
    EXPECT_TRUE(colorNear(at(f, 32 - 12, 32), kRed));
    EXPECT_TRUE(colorNear(at(f, 32, 32 + 9), kBlack));
    EXPECT_TRUE(colorNear(at(f, 32 + 8, 32 + 8), kBlack));
}

TEST_F(RendererTest, CascadesOpacityAndColour) {
    // At one level of 255 or less a sprite would move no pixel by more than a level: it is not drawn.
    struct Case {
        uint8_t parentOpacity, childOpacity;
        Color3B parentColor;
        Color4B expected;
        unsigned quads;
    };
    // Opacities multiply as fractions of 255: 128 × 128 / 255 is about 64. 16 × 16 / 255 is about
    // 1, so that sprite is dropped, while an opacity of 2 still takes a quad although it passes
    // for black.
    for (const Case& c :
         {Case{255, 255, {255, 255, 255}, kWhite, 1},
          Case{128, 255, {255, 255, 255}, {128, 128, 128, 255}, 1},
          Case{128, 128, {255, 255, 255}, {64, 64, 64, 255}, 1}, Case{0, 255, {255, 255, 255}, kBlack, 0},
          Case{255, 1, {255, 255, 255}, kBlack, 0}, Case{16, 16, {255, 255, 255}, kBlack, 0},
          Case{255, 2, {255, 255, 255}, kBlack, 1}, Case{255, 255, {255, 0, 0}, kRed, 1}}) {
        scene->removeAllChildren();
        Node* parent = Node::create();
        parent->setOpacity(c.parentOpacity);
        parent->setColor(c.parentColor);
        Sprite* child = Sprite::createWithTexture(solidTexture(8, 8, kWhite));
        child->setOpacity(c.childOpacity);
        child->setPosition(10, 10);
        parent->addChild(child);
        scene->addChild(parent);
        EXPECT_TRUE(colorNear(at(frame(), 10, 10), c.expected))
            << "opacities " << int(c.parentOpacity) << " × " << int(c.childOpacity);
        // The pixel alone cannot tell a skipped sprite from one drawn too faintly to see; the quad
        // count can. It describes the last frame, so it is read after frame() has run.
        EXPECT_EQ(context->getLastFrameStats().quads, c.quads)
            << "opacities " << int(c.parentOpacity) << " × " << int(c.childOpacity);
    }
}

TEST_F(RendererTest, DrawsInZOrderThenInsertionOrder) {
    // The squares share one size and place, so the pixel at (20, 20) shows whichever is drawn
    // last.
    auto square = [&](Node* parent, Color4B color, int z) {
        Sprite* s = Sprite::createWithTexture(solidTexture(10, 10, color));
        s->setPosition(20, 20);
        parent->addChild(s, z);
        return s;
    };
    square(scene, kRed, 0);
    square(scene, kGreen, 0);
    EXPECT_TRUE(colorNear(at(frame(), 20, 20), kGreen)) << "later sibling on top";

    square(scene, kBlue, -1);
    EXPECT_TRUE(colorNear(at(frame(), 20, 20), kGreen)) << "negative z below";

    Sprite* top = square(scene, kWhite, 0);
    // White joins at z 0 and is raised afterwards, so the order has to follow a changed z and not
    // just the one given to addChild(). The red square added next at z 1 must still go below it.
    top->setLocalZOrder(5);
    square(scene, kRed, 1);
    EXPECT_TRUE(colorNear(at(frame(), 20, 20), kWhite)) << "higher z above later siblings";

    // A child with negative z draws under its own parent.
    scene->removeAllChildren();
    Sprite* parent = square(scene, kRed, 0);
    Sprite* under = Sprite::createWithTexture(solidTexture(10, 10, kBlue));
    under->setPosition(5, 5);
    parent->addChild(under, -1);
    EXPECT_TRUE(colorNear(at(frame(), 20, 20), kRed));
}

TEST_F(RendererTest, BatchesQuadsThatShareTextureAndBlendMode) {
    // The textures come from sampledTexture() because a picture of a single colour is filled
    // without its texture, and two of those would leave no pair of textures to alternate between.
    RefPtr<Texture> a = sampledTexture(4, 4, kRed), b = sampledTexture(4, 4, kBlue);
    for (int i = 0; i < 100; ++i) {
        Sprite* s = Sprite::createWithTexture(a.get());
        s->setPosition(4 + float(i) * 0.5f, 30);  // each overlaps the one before
        scene->addChild(s);
    }
    context->renderFrame();
    EXPECT_EQ(context->getLastFrameStats().quads, 100u);
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 1u);

    int i = 0;
    // Neighbours now differ in texture and overlap, as sprites 4 wide stand half a pixel apart. No
    // quad can move back past its neighbour to join a batch of its own texture without changing
    // the picture, so each takes its own draw.
    for (Node* child : scene->getChildren())
        static_cast<Sprite*>(child)->setTexture(i++ % 2 ? b.get() : a.get());
    context->renderFrame();
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 100u);

    // Going back to one texture leaves the blend mode as the only difference between neighbours,
    // which shows that it splits batches by itself.
    i = 0;
    for (Node* child : scene->getChildren()) {
        auto* s = static_cast<Sprite*>(child);
        s->setTexture(a.get());
        s->setBlendMode(i++ % 2 ? BlendMode::Additive : BlendMode::Normal);
    }
    context->renderFrame();
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 100u) << "one texture, alternating blend modes";
}

// Batching may reorder quads only where the order cannot be seen. The first half allows the
// reordering, the second forbids it, and the pixels show that the picture stays right both times.
TEST_F(RendererTest, AQuadJoinsAnEarlierBatchOfItsTextureOnlyPastQuadsItDoesNotOverlap) {
    RefPtr<Texture> a = sampledTexture(4, 4, kRed), b = sampledTexture(4, 4, kBlue);
    auto add = [&](Texture* texture, Vec2 at) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setAnchorPoint({0, 0});
        s->setPosition(at);
        scene->addChild(s);
    };
    for (int i = 0; i < 6; ++i)
        add(i % 2 ? b.get() : a.get(), {float(i) * 10, 0});
    // The squares are 4 wide and 10 apart, so the third one, red, can go back past the blue one to
    // the first batch, and so on down the row.
    Image f = frame();
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 2u) << "apart, red and blue each take one draw";
    EXPECT_TRUE(colorNear(at(f, 1, 1), kRed));
    EXPECT_TRUE(colorNear(at(f, 11, 1), kBlue));
    // Blue over the first red, then red over that blue: the last red may not join the first batch.
    add(b.get(), {2, 2});
    // The blue square at (2, 2) covers the first red but can join the blue batch, which is drawn
    // after the red one anyway. This red covers 4 to 8 and overlaps that blue, which ends at 6, so
    // it has to come later still: a third draw.
    add(a.get(), {4, 4});
    f = frame();
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 3u);
    EXPECT_TRUE(colorNear(at(f, 3, 3), kBlue));
    EXPECT_TRUE(colorNear(at(f, 5, 5), kRed));
    EXPECT_TRUE(colorNear(at(f, 1, 1), kRed));
}

TEST_F(RendererTest, APictureOfOneColourFillsWithoutItsTextureAsItWouldSample) {
    // The dimming square: a 16 × 16 picture of one see-through colour stretched over a window of
    // pictures, drawn once filled and once from a texture one level off in a corner pixel.
    const Color4B dim{25, 15, 35, 153};
    // The background keeps its texture because it is not of one exact colour, so the first
    // recorded batch has a texture to compare with the filled layer's null one.
    Sprite* back = Sprite::createWithTexture(sampledTexture(kWidth, kHeight, {200, 120, 40, 255}));
    back->setAnchorPoint({0, 0});
    scene->addChild(back);
    Sprite* layer = Sprite::createWithTexture(solidTexture(16, 16, dim));
    layer->setAnchorPoint({0, 0});
    layer->setScale(float(kWidth) / 16);
    layer->setOpacity(200);
    layer->setColor({255, 200, 100});
    scene->addChild(layer);

    Renderer& renderer = context->renderer();
    // Recording the scene gives access to the batches themselves. Which texture a batch uses
    // cannot be read from pixels or from the draw count.
    renderer.beginRecording(kWidth, kHeight, false);
    director()->drawScene(renderer);
    Recording recorded = renderer.endRecording();
    ASSERT_EQ(recorded.batches.size(), 2u);
    EXPECT_NE(recorded.batches[0].texture, nullptr);
    EXPECT_EQ(recorded.batches[1].texture, nullptr) << "the one colour is filled";
    Image filled = frame();

    // The new texture has the same 16 × 16 size and colour, so the layer keeps its scale, tint and
    // opacity, and only the way it is drawn differs.
    layer->setTexture(sampledTexture(16, 16, dim));
    Image sampled = frame();
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color4B a = filled.pixel(x, y), b = sampled.pixel(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 2) << "within the rounding of blending";
    // The layer's alpha is 153 × 200 / 255 = 120, or 0.47 of full. Red gives 25 × 0.47 + 200 ×
    // 0.53, about 118. Green is first tinted to 15 × 200 / 255, about 12, and gives 12 × 0.47 +
    // 120 × 0.53, about 69.
    EXPECT_TRUE(colorNear(at(filled, 1, 1), {118, 69, 28, 255}));
}

// A quad may be dropped only if the cover is opaque, has its sides along the axes and extends past
// the quad. A half turn keeps the sides along the axes, 10 degrees does not, and an opacity of 254
// already lets the quads below count. The cover that starts at x = 4, on the very edge of the red
// squares, hides neither of them.
TEST_F(RendererTest, AnOpaqueRectangleHidesTheWaitingQuadsItWhollyCovers) {
    struct Case {
        const char* what;
        Rect cover;  // world
        float rotation;
        uint8_t opacity;
        unsigned quads;  // drawn: of the three below and the cover
    };
    // Below: red at (4, 4) and blue at (40, 40), 8 × 8 each, and a red one at (4, 40).
    for (const Case& c : {Case{"the whole window", {0, 0, kWidth, kHeight}, 0, 255, 1},
                          Case{"the left half, of both red squares", {0, 0, 32, kHeight}, 0, 255, 2},
                          Case{"the left half, turned upside down", {0, 0, 32, kHeight}, 180, 255, 2},
                          Case{"barely not the first red square", {4, 0, 28, kHeight}, 0, 255, 4},
                          Case{"the whole window, see-through", {0, 0, kWidth, kHeight}, 0, 254, 4},
                          Case{"the whole window, a little turned", {0, 0, kWidth, kHeight}, 10, 255, 4}}) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        for (auto [texture, at] : {std::pair{sampledTexture(8, 8, kRed), Vec2{4, 4}},
                                   std::pair{sampledTexture(8, 8, kBlue), Vec2{40, 40}},
                                   std::pair{sampledTexture(8, 8, kRed), Vec2{4, 40}}}) {
            Sprite* s = Sprite::createWithTexture(texture);
            s->setAnchorPoint({0, 0});
            s->setPosition(at);
            scene->addChild(s);
        }
        Sprite* cover = Sprite::createWithTexture(
            solidTexture(int(c.cover.size.width), int(c.cover.size.height), kGreen));
        // Placed by its middle, because the sprite's anchor is left at the centre and the rotation
        // turns about it. The half turn therefore leaves the cover on the same rectangle.
        cover->setPosition(c.cover.midX(), c.cover.midY());
        cover->setRotation(c.rotation);
        cover->setOpacity(c.opacity);
        scene->addChild(cover);
        Image f = frame();
        // Counts the quads left after hiding: the left half hides two reds and leaves the blue
        // square and the cover, so 2.
        EXPECT_EQ(context->getLastFrameStats().quads, c.quads);
        // Whatever was dropped, the picture must look as if all four had been drawn in order.
        EXPECT_TRUE(colorNear(at(f, 8, 8), c.cover.containsPoint({8, 8}) ? kGreen : kRed));
        EXPECT_TRUE(colorNear(at(f, 44, 44), c.cover.containsPoint({44, 44}) ? kGreen : kBlue));
    }
}

TEST_F(RendererTest, AQuadOffTheTargetOrOutsideItsClipTakesNoDraw) {
    RefPtr<Texture> a = solidTexture(8, 8, kRed), b = solidTexture(8, 8, kBlue);
    struct ClipNode : Node {
        void visit(Renderer& renderer, const VisitState& parent) override {
            // The clip is pushed before the children are visited and popped after them, so it
            // holds for this subtree and not for siblings drawn later.
            renderer.pushClip({0, 0, 32, 64});
            Node::visit(renderer, parent);
            renderer.popClip();
        }
    };
    auto add = [&](Node* parent, Texture* texture, Vec2 at) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setAnchorPoint({0, 0});
        s->setPosition(at);
        parent->addChild(s);
    };
    add(scene, a.get(), {10, 10});
    // An 8 × 8 square at x = -8 ends exactly at 0, and one at kWidth starts just past the last
    // column. They touch the target's edge without covering a pixel of it.
    for (Vec2 away : {Vec2{-8, 10}, Vec2{kWidth, 10}, Vec2{10, -8}, Vec2{10, kHeight}})
        add(scene, b.get(), away);  // each just off one edge
    auto* clip = engine::create<ClipNode>();
    // It covers x 40 to 48, which is on the target but beyond the clip's right edge at 32, so only
    // the clip can rule it out.
    add(clip, b.get(), {40, 10});  // right of the clip
    scene->addChild(clip);
    Image f = frame();
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 1u);
    EXPECT_EQ(context->getLastFrameStats().quads, 1u);
    EXPECT_TRUE(colorNear(at(f, 12, 12), kRed));
    // From x = -7 it reaches to 1 and covers column 0, so it must be drawn. This guards against
    // dropping quads that are only partly outside.
    add(scene, b.get(), {-7, 30});  // one column on the target
    f = frame();
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 2u);
    EXPECT_TRUE(colorNear(at(f, 0, 32), kBlue));
}

TEST_F(RendererTest, KeepsSoftEdgesThroughATransparentCanvas) {
    // Half-transparent red over blue: drawn directly, and drawn into a transparent canvas that is then
    // drawn over the same blue. Premultiplied alpha gives the same colour both ways; straight alpha
    // would darken the canvas path to (64, 0, 128).
    Sprite* blue = Sprite::createWithTexture(solidTexture(kWidth, kHeight, kBlue));
    blue->setAnchorPoint({0, 0});
    scene->addChild(blue);
    // Held by a RefPtr because the sprite is used in two places and is taken out of the scene in
    // between.
    RefPtr<Sprite> glass = Sprite::createWithTexture(solidTexture(10, 10, {255, 0, 0, 128}));
    glass->setPosition(16, 16);
    scene->addChild(glass.get());
    Color4B direct = at(frame(), 16, 16);
    EXPECT_TRUE(colorNear(direct, {128, 0, 127, 255}));

    RenderCanvas* canvas = RenderCanvas::create();
    ASSERT_TRUE(canvas);
    canvas->drawNode(glass.get());
    // The canvas already holds the sprite's pixels. Left in the scene, the sprite would blend its
    // red over the blue a second time.
    glass->removeFromParent();
    scene->addChild(canvas);
    // Centred on the window, so that what was painted at (16, 16) in the canvas lands on the same
    // window pixel as the direct drawing.
    canvas->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    EXPECT_TRUE(colorNear(at(frame(), 16, 16), direct));
}

TEST_F(RendererTest, UploadsTexturesMadeBeforeTheContext) {
    // With the context gone, the texture below is made with no device to go to. It has to keep its
    // pixels until the new context draws it.
    context.reset();
    RefPtr<Sprite> early = Sprite::createWithTexture(solidTexture(6, 6, kGreen));
    openContext();
    ASSERT_TRUE(context);
    early->setPosition(30, 30);
    scene->addChild(early.get());
    EXPECT_TRUE(colorNear(at(frame(), 30, 30), kGreen));
}

TEST_F(RendererTest, ReuploadsNewPixelsIntoATexture) {
    RefPtr<Texture> canvas = solidTexture(8, 8, kRed);
    Sprite* shown = Sprite::createWithTexture(canvas.get());
    shown->setPosition(20, 20);
    scene->addChild(shown);
    EXPECT_TRUE(colorNear(at(frame(), 20, 20), kRed));

    ASSERT_TRUE(canvas->update(solidImage(8, 8, kGreen)));
    EXPECT_TRUE(colorNear(at(frame(), 20, 20), kGreen)) << "same size: updated in place";

    // 16 × 4 has as many pixels as 8 × 8, so comparing amounts of data would miss the change; the
    // sides have to be compared. The pixel checked is the sprite's centre, which stays covered at
    // either size.
    ASSERT_TRUE(canvas->update(solidImage(16, 4, kBlue)));
    EXPECT_EQ(canvas->getContentSize(), Size(16, 4));
    EXPECT_TRUE(colorNear(at(frame(), 20, 20), kBlue)) << "new size: the device texture is remade";
    // An empty image is turned down with false, and the texture goes on showing the blue it had.
    EXPECT_FALSE(canvas->update(Image())) << "no pixels, no change";
    EXPECT_TRUE(colorNear(at(frame(), 20, 20), kBlue));
}

TEST_F(RendererTest, ClipsToPushedRectangles) {
    struct ClipNode : Node {
        void visit(Renderer& renderer, const VisitState& parent) override {
            // Nested clips narrow each other: x 0 to 20 and x 10 to 64 leave 10 to 20. Each push
            // has its own pop, or the clip would stay on for nodes visited later.
            renderer.pushClip({0, 0, 20, 64});
            renderer.pushClip({10, 0, 54, 64});  // intersects to x 10..20
            Node::visit(renderer, parent);
            renderer.popClip();
            renderer.popClip();
        }
    };
    auto* clip = engine::create<ClipNode>();
    Sprite* wide = Sprite::createWithTexture(solidTexture(kWidth, 10, kRed));
    wide->setAnchorPoint({0, 0});
    clip->addChild(wide);
    scene->addChild(clip);
    Image f = frame();
    // Pixels 9 and 20 lie just outside the clip, 10 and 19 are the first and last inside, so an
    // edge off by one is caught.
    EXPECT_TRUE(colorNear(at(f, 9, 5), kBlack));
    EXPECT_TRUE(colorNear(at(f, 10, 5), kRed));
    EXPECT_TRUE(colorNear(at(f, 19, 5), kRed));
    EXPECT_TRUE(colorNear(at(f, 20, 5), kBlack));
}

// The window as drawn, before it is shown: rows top first, premultiplied as the device holds them.
Image windowPixels(RenderContext& context) {
    Renderer& renderer = context.renderer();
    SDL_Renderer* sdl = renderer.getSDLRenderer();
    // Clears to opaque black first, as the scene need not cover the whole window and leftovers of
    // an earlier frame would show through.
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    Director::getInstance()->drawScene(renderer);
    // Quads wait in batches, so they are flushed to the device before the pixels are read;
    // otherwise the last ones could be absent from the image.
    renderer.flush();
    Image image(int(context.getSize().width), int(context.getSize().height));
    // Read before presenting, because SDL leaves the back buffer's contents undefined afterwards.
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), int(image.pitch()));
    SDL_RenderPresent(sdl);
    return image;
}

// Gives the largest gap in any channel, alpha included, over all pixels. The loops run over the
// size of a, so b must be at least as large.
int largestDifference(const Image& a, const Image& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a})
                most = std::max(most, std::abs(d));
        }
    return most;
}

// Draws one scene twice, with indexed batches on and then off, into a texture and into the window
// each time, and compares the four images. The scene mixes what a batch has to carry: tint,
// opacity, rotation, additive blending, an untextured quad, a clip, a canvas and a very long
// batch.
TEST_F(RendererTest, IndexedBatchesDrawWhatSDLGeometryDraws) {
    // The call both switches the mode on and tells whether this renderer has it. Without it there
    // are no two ways to compare.
    if (!context->renderer().setIndexedBatches(true)) GTEST_SKIP() << "no GL ES 2 batches on this renderer";
    struct PlainQuad : Node {  // a colour without a texture
        void draw(Renderer& renderer, const VisitState&) override {
            const Vec2 corners[4] = {{40, 40}, {60, 44}, {58, 62}, {42, 58}}, uv[4] = {};
            renderer.drawQuad(nullptr, corners, uv, {20, 200, 90, 160});
        }
    };
    struct ClipNode : Node {
        void visit(Renderer& renderer, const VisitState& parent) override {
            renderer.pushClip({5, 30, 20, 25});
            Node::visit(renderer, parent);
            renderer.popClip();
        }
    };
    // Each pixel differs in colour or alpha from its neighbours, so a flipped or shifted texture
    // coordinate shows. The largest values, 30 × 7 = 210 and 100 + 19 × 7 = 233, still fit a byte.
    Image picture(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, {uint8_t(30 * x), uint8_t(30 * y), 200, uint8_t(100 + 19 * x)});
    RefPtr<Texture> pattern = Texture::create(picture);
    Sprite* back = Sprite::createWithTexture(solidTexture(kWidth, kHeight, {90, 60, 160, 255}));
    back->setAnchorPoint({0, 0});
    scene->addChild(back);
    // More small quads of one texture than one indexed draw takes.
    RefPtr<Texture> dot = solidTexture(1, 1, {250, 250, 120, 40});
    // 17000 quads have 68000 corners, more than 16-bit indices can address. The dots fill 61
    // columns and 20 rows, about 14 deep, and are faint enough that a missing layer changes the
    // colour.
    for (int i = 0; i < 17000; ++i) {
        Sprite* s = Sprite::createWithTexture(dot.get());
        // The half pixel puts each 1 × 1 dot squarely on one pixel, so edge rounding cannot differ
        // between the two ways of drawing.
        s->setPosition(float(i % 61) + 0.5f, float(i / 61 % 20) + 0.5f);
        scene->addChild(s);
    }
    Sprite* turned = Sprite::createWithTexture(pattern.get());
    turned->setPosition(30, 30);
    turned->setScale(3.3f, 2.1f);
    turned->setRotation(27);
    turned->setColor({255, 160, 90});
    turned->setOpacity(200);
    scene->addChild(turned);
    Sprite* glow = Sprite::createWithTexture(pattern.get());
    glow->setPosition(36, 36);
    glow->setScale(2);
    glow->setBlendMode(BlendMode::Additive);
    scene->addChild(glow);
    scene->addChild(engine::create<PlainQuad>());
    auto* clip = engine::create<ClipNode>();
    Sprite* clipped = Sprite::createWithTexture(pattern.get());
    clipped->setPosition(16, 40);
    clipped->setScale(4);
    clip->addChild(clipped);
    scene->addChild(clip);
    RenderCanvas* canvas = RenderCanvas::create(32, 32);
    ASSERT_TRUE(canvas);
    RefPtr<Sprite> painted = Sprite::createWithTexture(pattern.get());
    painted->setPosition(10, 20);
    painted->setScale(2.5f);
    painted->setRotation(-15);
    canvas->drawNode(painted.get());
    canvas->setPosition(48, 16);
    scene->addChild(canvas);

    Image indexedTarget = frame(), indexedWindow = windowPixels(*context);
    // The 17000 dots plus six: the background, the turned picture, the glow, the plain quad, the
    // clipped picture and the canvas. The sprite painted into the canvas went in before this frame
    // and is not counted.
    EXPECT_EQ(context->getLastFrameStats().quads, 17006u);
    context->renderer().resetStats();
    context->renderer().setIndexedBatches(false);
    // The canvas was painted with indexed batches on. It is cleared and painted again so that the
    // second pair of images owes nothing to that mode.
    canvas->clear();
    canvas->drawNode(painted.get());
    Image sdlTarget = frame(), sdlWindow = windowPixels(*context);
    // windowPixels() returns premultiplied colours, so both window images are converted before
    // being compared with the ones from frame().
    unpremultiplyAlpha(sdlWindow.data(), sdlWindow.width() * std::size_t(sdlWindow.height()));
    unpremultiplyAlpha(indexedWindow.data(), indexedWindow.width() * std::size_t(indexedWindow.height()));
    EXPECT_LE(largestDifference(indexedTarget, sdlTarget), 1) << "drawn into a texture";
    EXPECT_LE(largestDifference(indexedWindow, sdlWindow), 1) << "drawn into the window";
    EXPECT_LE(largestDifference(indexedWindow, indexedTarget), 1) << "window and texture agree";
    // The clipped picture is 32 wide round x = 16 and would cover both points. With the clip
    // starting at x = 5 it shows at 6 but not at 3, so the colours must differ.
    EXPECT_FALSE(colorNear(at(indexedTarget, 6, 45), at(indexedTarget, 3, 45)))
        << "the clip lets x 5..25 through";
}

TEST_F(RendererTest, ResizeFollowsIntoTheDirector) {
    // One call on the context has to reach the director's window size and the scene's content size
    // as well, as the next two checks show.
    context->resize(40, 30);
    EXPECT_EQ(director()->getWinSize(), Size(40, 30));
    EXPECT_EQ(scene->getContentSize(), Size(40, 30));
    Sprite* corner = Sprite::createWithTexture(solidTexture(4, 4, kRed));
    // Anchored by its top-right corner at (40, 30), the square fills the last 4 columns and the
    // top 4 rows of the new size.
    corner->setAnchorPoint({1, 1});
    corner->setPosition(40, 30);
    scene->addChild(corner);
    Image f = frame();
    ASSERT_EQ(f.width(), 40);
    ASSERT_EQ(f.height(), 30);
    // Read with pixel(), whose rows count from the top, unlike at(), which counts from the bottom:
    // (39, 0) is the top-right pixel.
    EXPECT_TRUE(colorNear(f.pixel(39, 0), kRed));
}

}  // namespace
}  // namespace engine::testing
