// Pictures stored trimmed to their visible pixels: the generator writes the smallest rectangle with a
// transparent pixel around it and where it sits, the game reads back the whole picture, a sparse one
// is split into the pieces that hold what shows, and a large picture that stays mostly transparent
// after that is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Image.h"
#include "tests/unit/hosts/assets_test_support.h"

using assets_test::runGenerator;
using assets_test::ScratchDir;

namespace {

std::string svg(const std::string& body, int width = 100, int height = 80) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(width) + R"(" height=")" +
           std::to_string(height) + R"(">)" + body + "</svg>";
}

// Draws the SVG as a game picture and as a plain one at the same size.
struct Drawn {
    std::string trimmedPath, plainPath, messages;
};
Drawn draw(const ScratchDir& dir, const std::string& name, const std::string& body) {
    std::string source = dir.write(name + ".svg", svg(body));
    Drawn drawn{(dir.path() / (name + ".png")).string(), (dir.path() / (name + "-plain.png")).string(), ""};
    auto trimmed = runGenerator({"picture", source, drawn.trimmedPath});
    EXPECT_EQ(trimmed.exitCode, 0) << trimmed.messages;
    auto plain = runGenerator({"picture", source, drawn.plainPath, "--size", "100x80"});
    EXPECT_EQ(plain.exitCode, 0) << plain.messages;
    drawn.messages = trimmed.messages;
    return drawn;
}

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::string text = assets_test::readFile(path);
    return {text.begin(), text.end()};
}

// Draws the SVG body as a game picture of 400 × 320, which must come out split: its pieces inside the
// stored pixels, none overlapping another, every pixel that shows and each of its neighbours in one,
// much less drawn than the stored rectangle, and the picture read back whole where it was.
void checkSplit(const ScratchDir& dir, const std::string& name, const std::string& body) {
    std::string source = dir.write(name + ".svg", svg(body, 400, 320));
    const std::string path = (dir.path() / (name + ".png")).string(),
                      plainPath = (dir.path() / (name + "-plain.png")).string();
    ASSERT_EQ(runGenerator({"picture", source, path}).exitCode, 0);
    ASSERT_EQ(runGenerator({"picture", source, plainPath, "--size", "400x320"}).exitCode, 0);
    engine::Image stored, whole, plain;
    std::optional<engine::PicturePlacement> placement;
    ASSERT_TRUE(engine::Image::decodeStored(bytesOf(path), stored, placement));
    ASSERT_TRUE(placement);
    ASSERT_FALSE(placement->pieces.empty()) << "not split";

    std::vector<int> cover(std::size_t(stored.width()) * stored.height(), 0);
    long long drawn = 0;
    for (const engine::PictureRect& p : placement->pieces) {
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.width > 0 && p.height > 0 && p.x + p.width <= stored.width() &&
                    p.y + p.height <= stored.height());
        drawn += (long long)p.width * p.height;
        for (int y = p.y; y < p.y + p.height; ++y)
            for (int x = p.x; x < p.x + p.width; ++x)
                ++cover[std::size_t(y) * stored.width() + x];
    }
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x) {
            ASSERT_LE(cover[std::size_t(y) * stored.width() + x], 1) << "overlap at " << x << ", " << y;
            if (stored.pixel(x, y).a == 0) continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, stored.height() - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, stored.width() - 1); ++nx)
                    ASSERT_EQ(cover[std::size_t(ny) * stored.width() + nx], 1)
                        << "(" << nx << ", " << ny << ") next to a shown pixel is in no piece";
        }
    EXPECT_LT(double(drawn), 0.6 * stored.width() * stored.height());

    ASSERT_TRUE(engine::Image::loadFile(path, whole));
    ASSERT_TRUE(engine::Image::loadFile(plainPath, plain));
    ASSERT_EQ(whole.dataLength(), plain.dataLength());
    EXPECT_TRUE(std::equal(whole.data(), whole.data() + whole.dataLength(), plain.data()));
}

}  // namespace

TEST(PictureTrim, APictureIsStoredAsItsVisibleRectangleAndReadsBackWhole) {
    ScratchDir dir;
    // A red block and a faint one: 10 × 20 at (30, 40) and 5 × 5 at (60, 10), alpha 0.1.
    Drawn drawn = draw(dir, "blocks",
                       R"(<rect x="30" y="40" width="10" height="20" fill="#ff0000"/>)"
                       R"(<rect x="60" y="10" width="5" height="5" fill="#00ff00" fill-opacity="0.1"/>)");
    engine::Image stored, whole, plain;
    std::optional<engine::PicturePlacement> placement;
    ASSERT_TRUE(engine::Image::decodeStored(bytesOf(drawn.trimmedPath), stored, placement));
    ASSERT_TRUE(placement);
    // The blocks span x 30…64 and y 10…59, and one transparent pixel more on each side.
    EXPECT_EQ(*placement, (engine::PicturePlacement{100, 80, 29, 9}));
    EXPECT_EQ(stored.width(), 37);
    EXPECT_EQ(stored.height(), 52);
    EXPECT_EQ(assets_test::pngSize(assets_test::readFile(drawn.trimmedPath)), std::make_pair(100, 80));

    ASSERT_TRUE(engine::Image::loadFile(drawn.trimmedPath, whole));
    ASSERT_TRUE(engine::Image::loadFile(drawn.plainPath, plain));
    ASSERT_EQ(whole.width(), 100);
    ASSERT_EQ(whole.height(), 80);
    EXPECT_TRUE(std::equal(whole.data(), whole.data() + whole.dataLength(), plain.data()))
        << "the whole picture differs from the same drawing stored untrimmed";
    EXPECT_EQ(drawn.messages.find("mostly transparent"), std::string::npos) << drawn.messages;
}

TEST(PictureTrim, APictureThatFillsItsCanvasOrShowsNothingKeepsItsSize) {
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string body;
        int storedWidth, storedHeight;
    };
    for (const Case& c : {Case{"full", R"(<rect width="100" height="80" fill="#3366ff"/>)", 100, 80},
                          Case{"edge", R"(<rect width="100" height="60" fill="#3366ff"/>)", 100, 61},
                          Case{"empty", "", 1, 1}}) {
        SCOPED_TRACE(c.name);
        Drawn drawn = draw(dir, c.name, c.body);
        engine::Image stored;
        std::optional<engine::PicturePlacement> placement;
        ASSERT_TRUE(engine::Image::decodeStored(bytesOf(drawn.trimmedPath), stored, placement));
        EXPECT_EQ(stored.width(), c.storedWidth);
        EXPECT_EQ(stored.height(), c.storedHeight);
        EXPECT_EQ(placement.has_value(), c.storedWidth != 100 || c.storedHeight != 80);
        EXPECT_EQ(assets_test::pngSize(assets_test::readFile(drawn.trimmedPath)), std::make_pair(100, 80));
        EXPECT_EQ(drawn.messages.find("mostly transparent"), std::string::npos) << drawn.messages;
    }
}

TEST(PictureTrim, ASparsePictureIsSplitIntoPiecesThatHoldWhatShowsAndItsNeighbours) {
    ScratchDir dir;
    struct Case {
        const char* name;
        std::string body;
    };
    for (const Case& c :
         {// A road winding across the picture, and a dot apart from it.
          Case{"road",
               R"(<path d="M 20 280 C 120 40 240 40 380 160" fill="none" stroke="#b07a55" )"
               R"(stroke-width="10"/><circle cx="48" cy="40" r="12" fill="#ff8fb8" fill-opacity="0.6"/>)"},
          // A frame around a hole: no single cut leaves anything out.
          Case{"frame",
               R"(<rect x="10" y="10" width="380" height="300" rx="20" fill="none" stroke="#c7a6ff" )"
               R"(stroke-width="12"/>)"}}) {
        SCOPED_TRACE(c.name);
        checkSplit(dir, c.name, c.body);
    }
}

TEST(PictureTrim, ALargePictureStillMostlyTransparentWhenTrimmedAndSplitIsReported) {
    ScratchDir dir;
    // Fine dots all over: every piece would hold some, so splitting leaves nearly nothing out.
    std::string source = dir.write(
        "dots.svg", svg(R"(<defs><pattern id="d" width="6" height="6" patternUnits="userSpaceOnUse">)"
                        R"(<circle cx="3" cy="3" r="1" fill="#8b5a2b"/></pattern></defs>)"
                        R"svg(<rect x="2" y="2" width="396" height="296" fill="url(#d)"/>)svg",
                        400, 300));
    auto run = runGenerator({"picture", source, (dir.path() / "dots.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    EXPECT_NE(run.messages.find("dots.svg is mostly transparent"), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find("of its 400 x 300)"), std::string::npos) << run.messages;
}
