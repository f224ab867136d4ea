// Many random strokes painted by the engine and by the plain rules: every canvas byte, the counter
// and every shown pixel must agree after every event.
#include <random>

#include "tests/unit/toolkit/DrawStage.h"
#include "tests/unit/toolkit/PlainPainting.h"

namespace painting_testing {
namespace {

using DrawStrokesTest = DrawStage;

TEST_F(DrawStrokesTest, RandomStrokesMatchThePlainRulesByteForByte) {
    constexpr int kW = 61, kH = 47;  // odd sizes, so that a swapped width and height shows
    const Image original = patternImage(kW, kH, 17);
    const Image targets[] = {patternImage(kW, kH, 90), patternImage(kW, kH, 200)};
    const std::string canvasPath = picture("canvas.png", original);
    const std::string targetPaths[] = {picture("target1.png", targets[0]),
                                       picture("target2.png", targets[1])};
    engine::Sprite* node = canvasNode(canvasPath);
    PlainPainting plain(original, targets[0]);

    std::mt19937 random(20261224);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    auto anywhere = [&] { return Vec2{uniform(-70, kW + 70), uniform(-70, kH + 70)}; };
    const int radii[] = {0, 1, 25, 40};

    int events = 0, target = 0;
    for (int stroke = 0; stroke < 300; ++stroke) {
        const int radius = radii[random() % 4];
        const bool isAuto = chance(0.7);
        if (chance(0.1)) {  // a new colour
            target = 1 - target;
            plain.target = targets[target];
        }
        if (chance(0.05)) {  // the screen clears its canvas
            draw()->onClearDrawImage(canvasPath);
            plain.canvas = original;
        }
        Vec2 at = anywhere();
        draw()->onDrawBegan(at);
        plain.began(at);
        for (int move = int(random() % 8); move >= 0; --move) {
            const int kind = int(random() % 10);
            if (kind == 0) {
                // the same point again
            } else if (kind < 5) {
                at = at + Vec2{uniform(-4, 4), uniform(-4, 4)};
            } else if (kind < 8) {
                at = at + Vec2{uniform(-40, 40), uniform(-40, 40)};
            } else if (kind == 8) {
                at = at + Vec2{float(int(uniform(-30, 30))), 0};  // whole steps along one axis
            } else {
                at = anywhere();
            }
            draw()->onDrawImage(node, at, canvasPath, targetPaths[target], DRAW_COPY, radius, isAuto);
            plain.event(at, radius, isAuto);
            ++events;
            SCOPED_TRACE(::testing::Message() << "stroke " << stroke << ", event " << events << ", radius "
                                              << radius << (isAuto ? ", band" : ""));
            ASSERT_TRUE(sameBytes(*draw()->getInitImageIcon(canvasPath), plain.canvas));
            ASSERT_EQ(draw()->getDrawLockNum(), plain.lockNum);
            ASSERT_TRUE(sameBytes(shownPixels(kW, kH), plain.shown));
        }
    }
    EXPECT_GT(plain.uploads, 150);  // the run really went through many uploads
}

}  // namespace
}  // namespace painting_testing
