// The painting engine's rules on a real canvas node: which pixels a stroke paints, when the canvas
// reaches the node's texture, and how a clear reloads a canvas in the buffer it already has.
#include <filesystem>
#include <fstream>

#include "engine/render/TextureCache.h"
#include "tests/unit/toolkit/DrawStage.h"

namespace painting_testing {
namespace {

constexpr int kW = 32, kH = 24;

// Inclusive pixel bounds in canvas-node space (y = 1 the bottom row).
struct Box {
    int x0, x1, y0, y1;
};

// Every pixel inside `painted` holds the target's bytes, every other one the original's.
::testing::AssertionResult paintedExactly(const Image& canvas, const Image& original, const Image& target,
                                          const std::vector<Box>& painted) {
    // Counts each mismatch but names just the first five, so a wholly wrong canvas still gives a
    // readable message.
    int wrong = 0;
    ::testing::Message where;
    for (int y = 1; y <= canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            bool in = std::any_of(painted.begin(), painted.end(), [&](const Box& b) {
                return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
            });
            int row = canvas.height() - y;
            Color4B want = in ? target.pixel(x, row) : original.pixel(x, row);
            if (canvas.pixel(x, row) == want) continue;
            if (++wrong <= 5) where << " (" << x << ", " << y << (in ? " unpainted)" : " painted)");
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels wrong:" << where;
}

// Each test starts with a 32 × 24 canvas picture and a target of the same size saved as files,
// since the engine takes paths; the Image members keep the untouched pixels to compare against.
class DrawManagerTest : public DrawStage {
protected:
    void SetUp() override {
        DrawStage::SetUp();
        original = patternImage(kW, kH, 3);
        targetPixels = patternImage(kW, kH, 101);
        canvasPath = picture("canvas.png", original);
        targetPath = picture("target.png", targetPixels);
    }

    // One move event of a radius-3 brush without a band, at a node-space point of a node at the origin.
    void dab(engine::Sprite* node, Vec2 at, int radius = 3, bool isAuto = false) {
        draw()->onDrawImage(node, at, canvasPath, targetPath, DRAW_COPY, radius, isAuto);
    }
    // Refers to the engine's own cached buffer, so later strokes show through it; a test that
    // needs a before-state must copy it into an Image.
    Image& canvas() { return *draw()->getInitImageIcon(canvasPath); }

    Image original, targetPixels;
    std::string canvasPath, targetPath;
};

TEST_F(DrawManagerTest, StrokesPaintTheirStampsAndNothingElse) {
    struct Case {
        const char* name;
        int radius;
        bool isAuto;
        std::vector<Vec2> points;  // where the touch begins, then its move events (node space)
        std::vector<Box> painted;
        Vec2 nodePosition{0, 0};
        float nodeScale = 1;
    };
    // Bounds come from truncation: radius 3 at 10.5 spans 7 to 13, and a band step reaches 5 each
    // way along the stroke, 5 to 15. The disc leaves out pixels at the radius or beyond, so radius
    // 3 at 5.5 covers 3 to 7. With radius 5 around (20, 10), (24, 12) has 16 + 4 = 20 < 25 and is
    // painted, while (24, 13) has 25 and is not.
    const std::vector<Case> cases = {
        {"equal points: the disc and one band step",
         3,
         true,
         {{10.5f, 10.5f}, {10.5f, 10.5f}},
         {{7, 13, 5, 15}}},
        {"without IsAuto: only discs, where the events were",
         3,
         false,
         {{5.5f, 10.5f}, {5.5f, 10.5f}, {20.5f, 10.5f}},
         {{3, 7, 8, 12}, {18, 22, 8, 12}}},
        {"the disc test is strict",
         5,
         false,
         {{0, 0}, {20.5f, 10.5f}},
         {{16, 24, 8, 12}, {17, 23, 7, 7}, {17, 23, 13, 13}, {18, 22, 6, 6}, {18, 22, 14, 14}}},
        {"radius 0: a sideways band paints runs 11 long",
         0,
         true,
         {{10.5f, 10.5f}, {13.5f, 10.5f}},
         {{5, 18, 10, 10}}},
        {"radius 0 without a band paints nothing", 0, false, {{10.5f, 10.5f}, {10.5f, 10.5f}}, {}},
        {"y = 0 never paints", 0, true, {{3.5f, 0.5f}, {6.5f, 0.5f}}, {}},
        {"y = 1 is the bottom row", 0, true, {{3.5f, 1.5f}, {6.5f, 1.5f}}, {{0, 11, 1, 1}}},
        {"y = height is the top row", 0, true, {{3.5f, 24.5f}, {6.5f, 24.5f}}, {{0, 11, 24, 24}}},
        {"y = height + 1 never paints", 0, true, {{3.5f, 25.5f}, {6.5f, 25.5f}}, {}},
        {"x = width never paints", 0, true, {{32.5f, 10.5f}, {32.5f, 10.5f}}, {}},
        {"x = width - 1 is the last column", 0, true, {{31.5f, 10.5f}, {31.5f, 10.5f}}, {{31, 31, 5, 15}}},
        {"a stroke from far away paints only where it crosses the canvas",
         0,
         true,
         {{-100000.5f, 10.5f}, {10.5f, 10.5f}},
         {{0, 15, 10, 10}}},
        {"a steep stroke steps in y",
         2,
         true,
         {{10.5f, 3.5f}, {12.5f, 13.5f}},
         {{8, 13, 1, 5}, {8, 14, 6, 10}, {9, 14, 11, 15}, {10, 14, 16, 18}}},
        {"world points reach a moved, scaled node in its own space",
         3,
         true,
         {{28, 26}, {28, 26}},
         {{7, 13, 5, 15}},
         {7, 5},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvasPath = picture("canvas.png", original);  // a fresh canvas for each case
        engine::Sprite* node = canvasNode(canvasPath);
        node->setPosition(c.nodePosition);
        node->setScale(c.nodeScale);
        // The first point only starts the stroke and paints nothing, which is why a case for a
        // single spot lists it twice. Points are given in world space: the last case turns (28,
        // 26) into ((28 - 7) / 2, (26 - 5) / 2) = (10.5, 10.5).
        draw()->onDrawBegan(c.points.front());
        for (std::size_t i = 1; i < c.points.size(); ++i)
            dab(node, c.points[i], c.radius, c.isAuto);
        EXPECT_TRUE(paintedExactly(canvas(), original, targetPixels, c.painted));
        node->removeFromParent();
    }
}

TEST_F(DrawManagerTest, UploadsOnEveryThirdEventThatPaints) {
    engine::Sprite* node = canvasNode(canvasPath);
    // Starts with the same texture as the first node, so an upload written into the shared texture
    // would show up here.
    engine::Sprite* twin = canvasNode(canvasPath);  // another node showing the same picture
    twin->setPosition(kW + 4, 0);
    engine::Texture* given = node->getTexture();

    struct Step {
        Vec2 at;
        int counterAfter;
        bool uploads;
    };
    const Vec2 off{-50, -50};
    // An upload needs a counter of at least 2 before an event that paints: the third dab finds 2,
    // uploads and resets it to 0. Three misses then raise it to 3 with nothing sent, so the
    // seventh event uploads at once.
    const Step steps[] = {
        {{5.5f, 5.5f}, 1, false},
        {{12.5f, 5.5f}, 2, false},
        {{19.5f, 5.5f}, 0, true},
        {off, 1, false},
        {off, 2, false},
        {off, 3, false},
        {{5.5f, 15.5f}, 0, true},  // a counter past 2 uploads at the first event that paints
        {{12.5f, 15.5f}, 1, false},
        {{19.5f, 15.5f}, 2, false},
        {{26.5f, 15.5f}, 0, true},
    };
    Image expected = original;
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "event " << ++index);
        dab(node, step.at);
        EXPECT_EQ(draw()->getDrawLockNum(), step.counterAfter);
        // Between uploads this stays the older copy, so the comparison also fails if paint reaches
        // the node too early.
        if (step.uploads) expected = canvas();
        EXPECT_TRUE(sameBytes(shownPixels(kW, kH), expected));
    }
    EXPECT_NE(node->getTexture(), given);  // the painted texture is the node's own
    EXPECT_EQ(twin->getTexture(), given);
    Image f = frame();
    // Both heights less 5 mean y = 5, which the first dab painted on the other node (3 to 7 in x
    // and y); here the original pixel must remain.
    EXPECT_EQ(f.pixel(kW + 4 + 5, f.height() - 5), original.pixel(5, kH - 5));  // under the first dab
}

TEST_F(DrawManagerTest, EachCanvasKeepsWhatItHasNotYetShown) {
    // The counter is shared, so an upload of one canvas can leave paint of another unsent.
    const std::string otherPath = picture("other.png", original);
    engine::Sprite* node = canvasNode(canvasPath);
    engine::Sprite* other = canvasNode(otherPath);
    other->setPosition(kW, 0);
    for (float x : {5.5f, 12.5f, 19.5f})
        dab(node, {x, 5.5f});  // uploads: the node now shows a texture of its own
    for (float x : {5.5f, 12.5f})
        dab(node, {x, 15.5f});  // left unsent
    // The counter's third event: the other canvas goes up.
    draw()->onDrawImage(other, {kW + 26.5f, 15.5f}, otherPath, targetPath, DRAW_COPY, 3, false);
    EXPECT_FALSE(sameBytes(*draw()->getInitImageIcon(otherPath), original));
    EXPECT_TRUE(sameBytes(shownPixels(kW, kH, kW), *draw()->getInitImageIcon(otherPath)));
    // Three more dabs bring the first canvas's next upload. They cover y 8 to 12 only, so the
    // target pixel at (5, 15) checked below can come only from the dab left unsent before; sending
    // just the latest strokes would miss it.
    for (float x : {19.5f, 26.5f, 26.5f})
        dab(node, {x, 10.5f});
    EXPECT_TRUE(sameBytes(shownPixels(kW, kH), canvas()));
    EXPECT_EQ(shownPixels(kW, kH).pixel(5, kH - 15), targetPixels.pixel(5, kH - 15));
}

TEST_F(DrawManagerTest, AnUnknownDrawTypePaintsAndUploadsNothing) {
    engine::Sprite* node = canvasNode(canvasPath);
    dab(node, {5.5f, 5.5f});
    dab(node, {12.5f, 5.5f});
    Image painted = canvas();
    // The counter is 2 here, so this event would upload if it painted. It still counts, to 3, and
    // the node goes on showing the original.
    draw()->onDrawImage(node, {19.5f, 5.5f}, canvasPath, targetPath, DRAWTYPE(1), 3, false);
    EXPECT_TRUE(sameBytes(canvas(), painted));
    EXPECT_EQ(draw()->getDrawLockNum(), 3);
    EXPECT_TRUE(sameBytes(shownPixels(kW, kH), original));
}

TEST_F(DrawManagerTest, ClearReloadsTheCanvasInItsOwnBufferAndLeavesTheNodeAsItWas) {
    engine::Sprite* node = canvasNode(canvasPath);
    Image* buffer = &canvas();
    // The address of the pixels themselves, to tell a reload in place from a new allocation inside
    // the same Image.
    const uint8_t* storage = buffer->data();
    for (Vec2 at : {Vec2{5.5f, 5.5f}, Vec2{12.5f, 5.5f}, Vec2{19.5f, 5.5f}})
        dab(node, at);
    Image uploaded = canvas();
    ASSERT_FALSE(sameBytes(uploaded, original));

    draw()->onClearDrawImage(canvasPath);
    EXPECT_TRUE(sameBytes(canvas(), original));
    EXPECT_TRUE(sameBytes(shownPixels(kW, kH), uploaded));  // not refreshed by the clear

    // The next upload shows the clean canvas with only the new paint, though only that was painted.
    for (Vec2 at : {Vec2{5.5f, 15.5f}, Vec2{12.5f, 15.5f}, Vec2{19.5f, 15.5f}})
        dab(node, at);
    Image shown = shownPixels(kW, kH);
    EXPECT_TRUE(sameBytes(shown, canvas()));
    // The new dabs cover y 13 to 17, so the old paint at (5, 5) leaves the node only if the upload
    // after a clear sends more than the newly painted rows.
    EXPECT_EQ(shown.pixel(5, kH - 5), original.pixel(5, kH - 5));

    // Repeats painting and clearing so that a buffer that is replaced, resized or left with paint
    // on a later visit is caught too.
    for (int visit = 0; visit < 100; ++visit) {
        for (Vec2 at : {Vec2{5.5f, 5.5f}, Vec2{12.5f, 10.5f}, Vec2{19.5f, 15.5f}})
            dab(node, at);
        draw()->onClearDrawImage(canvasPath);
        ASSERT_EQ(&canvas(), buffer);
        ASSERT_EQ(buffer->data(), storage);
        ASSERT_EQ(buffer->dataLength(), std::size_t(kW * kH * 4));
        ASSERT_TRUE(sameBytes(*buffer, original)) << "visit " << visit;
    }
}

TEST_F(DrawManagerTest, ClearTakesThePictureAsItNowIs) {
    engine::Sprite* node = canvasNode(canvasPath);
    Image* buffer = &canvas();
    dab(node, {5.5f, 5.5f});

    // A picture of another size: the buffer takes it, and with the old target nothing paints.
    Image larger = patternImage(kW + 8, kH, 9);
    ASSERT_TRUE(larger.savePng(canvasPath));
    draw()->onClearDrawImage(canvasPath);
    EXPECT_EQ(&canvas(), buffer);
    EXPECT_TRUE(sameBytes(canvas(), larger));
    // From 5, an event that paints would upload and reset to 0. Neither event below paints, the
    // first because the 40 × 24 canvas no longer matches the 32 × 24 target, so the counter goes
    // 5, 6, 7.
    draw()->setDrawLockNum(5);
    dab(node, {12.5f, 5.5f});
    EXPECT_TRUE(sameBytes(canvas(), larger));
    EXPECT_EQ(draw()->getDrawLockNum(), 6);

    // A picture that has gone: an empty buffer, on which nothing paints.
    std::filesystem::remove(canvasPath);
    draw()->onClearDrawImage(canvasPath);
    EXPECT_EQ(&canvas(), buffer);
    EXPECT_TRUE(canvas().empty());
    dab(node, {12.5f, 5.5f});
    EXPECT_EQ(draw()->getDrawLockNum(), 7);
}

TEST_F(DrawManagerTest, BuffersThatDoNotMatchPaintNothing) {
    std::string garbage = pictures.file("garbage.png");
    std::ofstream(garbage) << "not a picture";
    struct Case {
        const char* name;
        std::string canvas, target;
    };
    const Case cases[] = {
        {"a target of another size", canvasPath, picture("small.png", patternImage(kW, kH - 1, 50))},
        {"a canvas that cannot be decoded", garbage, targetPath},
        {"a target that is missing", canvasPath, pictures.file("missing.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* node = canvasNode(canvasPath);
        engine::Texture* given = node->getTexture();
        // A copy, not a reference, so that paint in the cached buffer would show as a difference.
        Image before = *draw()->getInitImageIcon(c.canvas);
        // Each case ends with the counter at 3, so it is set back for the next one; the three
        // events then count 1, 2, 3, and the third would upload if anything had been painted.
        draw()->setDrawLockNum(0);
        for (Vec2 at : {Vec2{5.5f, 5.5f}, Vec2{12.5f, 5.5f}, Vec2{19.5f, 5.5f}})
            draw()->onDrawImage(node, at, c.canvas, c.target, DRAW_COPY, 25, true);
        EXPECT_TRUE(sameBytes(*draw()->getInitImageIcon(c.canvas), before));
        EXPECT_EQ(draw()->getDrawLockNum(), 3);
        EXPECT_EQ(node->getTexture(), given);
        node->removeFromParent();
    }
}

TEST_F(DrawManagerTest, CachesByExactPathAndKeepsCanvasAndTargetApart) {
    Image* first = draw()->getInitImageIcon(canvasPath);
    EXPECT_EQ(draw()->getInitImageIcon(canvasPath), first);
    EXPECT_TRUE(sameBytes(*first, original));
    // The same path looked up as a target gets a second buffer, so painting a canvas cannot alter
    // a target read from the same file.
    Image* asTarget = draw()->getDrawImageIcon(canvasPath);
    EXPECT_NE(asTarget, first);
    EXPECT_EQ(draw()->getDrawImageIcon(canvasPath), asTarget);
    // Names the same file through an extra "." step. The spelling decides the cache entry, so this
    // gives a second buffer with the same pixels; callers must spell a path one way to share a
    // canvas.
    std::string samePicture =
        (std::filesystem::path(pictures.path()) / "." / std::filesystem::path(canvasPath).filename())
            .string();
    Image* spelledOtherwise = draw()->getInitImageIcon(samePicture);
    EXPECT_NE(spelledOtherwise, first);
    EXPECT_TRUE(sameBytes(*spelledOtherwise, original));
}

TEST_F(DrawManagerTest, AnAbsentNodeDoesNothingAtAll) {
    engine::Sprite* node = canvasNode(canvasPath);
    draw()->onDrawBegan({2.5f, 10.5f});
    draw()->onDrawImage(nullptr, {28.5f, 20.5f}, canvasPath, targetPath, DRAW_COPY, 0, true);
    EXPECT_EQ(draw()->getDrawLockNum(), 0);
    EXPECT_TRUE(sameBytes(canvas(), original));
    dab(node, {8.5f, 10.5f}, 0, true);  // the band starts where the touch began
    // From 2.5 to 8.5 the band reaches 5 further each way: -2, clipped to 0, and 13. Had the
    // ignored event moved the last point to (28.5, 20.5), the band would have come from there.
    EXPECT_TRUE(paintedExactly(canvas(), original, targetPixels, {{0, 13, 10, 10}}));
}

}  // namespace
}  // namespace painting_testing
