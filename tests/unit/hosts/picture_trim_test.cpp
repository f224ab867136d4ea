// Pictures stored trimmed to their visible pixels: the generator writes the smallest rectangle with a
// transparent pixel around it and where it sits, the game reads back the whole picture, and a large
// picture that stays mostly transparent after trimming is reported.
#include <gtest/gtest.h>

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

TEST(PictureTrim, ALargePictureStillMostlyTransparentWhenTrimmedIsReported) {
    ScratchDir dir;
    // A thin path from corner to corner: trimming keeps nearly all of it.
    std::string source = dir.write(
        "path.svg", svg(R"(<path d="M 2 2 L 398 298" stroke="#8b5a2b" stroke-width="6"/>)", 400, 300));
    auto run = runGenerator({"picture", source, (dir.path() / "path.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    EXPECT_NE(run.messages.find("path.svg is mostly transparent"), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find("of its 400 x 300)"), std::string::npos) << run.messages;
}
