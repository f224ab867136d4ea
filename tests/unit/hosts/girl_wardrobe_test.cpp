// The girl's pictures as the saved-looks rebuilders and the dress-up lists name them: every number of
// every family is there, each wardrobe layer lies on the body's canvas, and the list tiles are squares
// of one size. And the family recipes they come from: one template drawn per item of a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/Resources.h"
#include "tests/unit/hosts/assets_test_support.h"

using assets_test::GeneratorRun;
using assets_test::runGenerator;
using assets_test::ScratchDir;

namespace {

// A picture's width and height; {0, 0} for a file that is not there.
std::pair<int, int> pictureSize(const std::string& path) {
    // The empty path is what find gives for a picture that does not exist. Two missing files would
    // compare equal at {0, 0}, so callers also check that a size is above zero or that the path is
    // not empty.
    if (path.empty() || !std::filesystem::exists(path)) return {0, 0};
    return assets_test::pngSize(assets_test::readFile(path));
}

// The number is not padded: 4 gives "4.png" after the prefix, not "04.png".
std::string numbered(const std::string& prefix, int n) {
    return prefix + std::to_string(n) + ".png";
}

// Resources is one instance shared by the whole test program, so SetUp points it at the game's
// assets and clears what earlier tests may have left, which could change what find returns.
class GirlPictures : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = engine::Resources::instance();
        r.setRoot(QUILTORA_ASSET_DIR);
        r.clearSearchPaths();
        r.clearMissing();
    }
    static std::string find(const std::string& name) { return engine::Resources::instance().resolve(name); }
};

// One numbered series of wardrobe layers, running from 1 to count without gaps except for the
// numbers in without.
struct Family {
    const char* prefix;  // the rebuilder's picture name before the number
    int count;
    std::set<int> without;  // numbers the rebuilder never asks for
    const char* canvas;     // the picture whose size every layer shares
};

}  // namespace

// Checks each series in both directions: every number up to count is drawn, and neither the
// excepted numbers nor count + 1 exist. For wj_toufahou that means 1 to 16 without 4, 9 and 16,
// and no 17. A picture added without raising the count here therefore fails too.
TEST_F(GirlPictures, EveryNumberTheRebuildersNameIsDrawnOnItsCanvas) {
    const Family families[] = {
        {"wj_5/wj_zhuangban/wj_toufa", 16, {}, "wj_5/wj_zhuangban/wj_shenti.png"},
        {"wj_5/wj_zhuangban/wj_toufahou", 16, {4, 9, 16}, "wj_5/wj_zhuangban/wj_shenti.png"},
        {"wj_5/wj_zhuangban/wj_yifu", 12, {}, "wj_5/wj_zhuangban/wj_shenti.png"},
        {"wj_5/wj_zhuangban/wj_xiezi", 8, {}, "wj_5/wj_zhuangban/wj_shenti.png"},
        {"wj_5/wj_zhuangban/wj_erhuan", 8, {}, "wj_5/wj_zhuangban/wj_shenti.png"},
        {"wj_5/wj_zhuangban/wj_xianglian", 8, {}, "wj_5/wj_zhuangban/wj_shenti.png"},
        {"wj_4/zhuangban/wj_tongkong", 12, {}, "wj_4/zhuangban/wj_lian.png"},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.prefix);
        const auto canvas = pictureSize(find(family.canvas));
        // Stops at a missing canvas, which would otherwise show up as a size mismatch on every
        // layer of the series.
        ASSERT_GT(canvas.first, 0) << family.canvas;
        for (int n = 1; n <= family.count; ++n) {
            SCOPED_TRACE(n);
            const std::string path = find(numbered(family.prefix, n));
            // An excepted number must be truly absent; a file left there would be a picture that
            // no rebuilder asks for.
            if (family.without.count(n)) {
                EXPECT_TRUE(path.empty()) << "a short cut has no back hair to draw";
                continue;
            }
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(pictureSize(path), canvas) << "a layer off the shared canvas would not line up";
        }
        EXPECT_TRUE(find(numbered(family.prefix, family.count + 1)).empty()) << "one item more than the list";
    }
    // The large face of the make-up screen is the girl's face, scaled: the same proportions.
    const auto small = pictureSize(find("wj_5/wj_zhuangban/wj_lian.png")),
               large = pictureSize(find("wj_4/zhuangban/wj_lian.png"));
    // Guards the divisions below, since a missing small face has size {0, 0}.
    ASSERT_GT(small.first, 0);
    // Width and height must grow by the same factor; the margin of 0.02 leaves room for sizes
    // rounded to whole pixels.
    EXPECT_NEAR(double(large.first) / small.first, double(large.second) / small.second, 0.02);
}

TEST_F(GirlPictures, DressUpListTilesAreSquaresOfOneSize) {
    const std::pair<const char*, int> lists[] = {{"wj_5/wj_ui/wj_toufa_ui", 16},
                                                 {"wj_5/wj_ui/wj_yifu_ui", 12},
                                                 {"wj_5/wj_ui/wj_xiezi_ui", 8},
                                                 {"wj_5/wj_ui/wj_erhuan_ui", 8},
                                                 {"wj_5/wj_ui/wj_xianglian_ui", 8}};
    // Gathers the distinct sizes, so one entry at the end means that all the tiles match. A
    // missing picture adds {0, 0} and fails that check as well.
    std::set<std::pair<int, int>> sizes;
    for (const auto& [prefix, count] : lists)
        for (int n = 1; n <= count; ++n) {
            const auto size = pictureSize(find(numbered(prefix, n)));
            EXPECT_GT(size.first, 0) << numbered(prefix, n);
            EXPECT_EQ(size.first, size.second) << numbered(prefix, n);
            sizes.insert(size);
        }
    // The clear entry that opens every list is one of them too.
    sizes.insert(pictureSize(find("common/clear.png")));
    EXPECT_EQ(sizes.size(), 1u);
}

namespace {

// A bar 10 wide on a 40 by 20 canvas. Its place and colour come from the item, so two items can
// differ in either one alone.
const char* kTemplate =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect x="{{x}}" width="10" height="20" fill="{{colour}}"/></svg>)";

// Both arguments are the insides of JSON arrays: one object, or several separated by commas.
std::string recipe(const std::string& pictures, const std::string& items) {
    return R"({ "pictures": [ )" + pictures + R"( ], "items": [ )" + items + " ] }";
}

}  // namespace

// Three items pass through three pictures. Scale 2 turns the 40 by 20 template into 80 by 40,
// while a tile takes its own size, 30 by 30, whatever the template measures.
TEST(FamilyRecipe, EachItemFillsTheTemplateAndATileFitsItsDrawingIntoTheSquare) {
    ScratchDir sources, out;
    sources.write("parts/bar.svg", kTemplate);
    sources.write(
        "parts/frame.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#fff"/></svg>)");
    // Comment lines are allowed: the build reads the names too.
    std::string source = sources.write(
        "bar.family.json",
        "// bars\n" + recipe(R"({ "name": "bar{n}.png", "draws": ["parts/bar.svg"], "scale": 2, "skip": [3] },
          { "name": "part{n}.png", "draws": ["parts/bar.svg"], "scale": 2, "crop": [5, 0, 20, 10] },
          { "name": "ui/bar_ui{n}.png", "draws": ["parts/bar.svg"],
            "tile": { "size": 30, "frame": "parts/frame.svg" } })",
                             R"({ "x": 0, "colour": "#ff0000" }, { "x": 30, "colour": "#0000ff" },
          { "x": 10, "colour": "#ff0000" })"));
    // Each run makes one picture, chosen by the file name of the output path: "bar2.png" selects
    // item 2 of "bar{n}.png". The recipe's folder is not part of the match, so "ui/bar_ui{n}.png"
    // is asked for as "bar_ui1.png".
    auto draw = [&](const std::string& name) {
        std::string output = (out.path() / name).string();
        GeneratorRun run = runGenerator({"family", source, output});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.messages;
        return output;
    };
    const std::string one = draw("bar1.png"), two = draw("bar2.png");
    EXPECT_EQ(pictureSize(one), std::make_pair(80, 40));
    EXPECT_NE(assets_test::readFile(one), assets_test::readFile(two))
        << "each item draws with its own values";
    // A tile shows what is drawn, not where: the red bars at x 0 and x 10 give the same tile.
    const std::string tile1 = draw("bar_ui1.png"), tile2 = draw("bar_ui2.png"), tile3 = draw("bar_ui3.png");
    EXPECT_EQ(pictureSize(tile1), std::make_pair(30, 30));
    // Item 1 has its bar at x 0 and item 3 at x 10, both red. Equal bytes mean that the drawing's
    // position was removed before it was fitted into the square.
    EXPECT_EQ(assets_test::readFile(tile1), assets_test::readFile(tile3));
    // Without this check, tiles that were all blank would pass the comparison above.
    EXPECT_NE(assets_test::readFile(tile1), assets_test::readFile(tile2)) << "red and blue";

    // Item 3 exists and has a tile, but "skip" leaves it out of the bar series alone, so asking
    // for it must fail instead of drawing it.
    GeneratorRun skipped = runGenerator({"family", source, (out.path() / "bar3.png").string()});
    EXPECT_NE(skipped.exitCode, 0);
    EXPECT_NE(skipped.messages.find("makes no picture called \"bar3.png\""), std::string::npos)
        << skipped.messages;
}

// Each case has one mistake and must fail with a message that names it. Unused item values and
// unknown members are errors too: "colur" or "scal" would otherwise be ignored and the picture
// drawn wrongly without a word. The two equal names are found after {n} is filled in, as
// "bar1.png".
TEST(FamilyRecipe, MistakesInARecipeFailWithTheirPlace) {
    // A correct picture entry, so in the cases that use it once the mistake lies in the items.
    const std::string bar = R"({ "name": "bar{n}.png", "draws": ["parts/bar.svg"] })";
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a placeholder without a value", recipe(bar, R"({ "x": 0 })"), "no value for {{colour}}"},
        {"a value no template uses", recipe(bar, R"({ "x": 0, "colour": "red", "colur": "blue" })"),
         "no template uses the item value \"colur\""},
        {"two pictures of one name", recipe(bar + ", " + bar, R"({ "x": 0, "colour": "red" })"),
         "two pictures are called \"bar1.png\""},
        {"a misspelt member",
         recipe(R"({ "name": "bar{n}.png", "draws": ["parts/bar.svg"], "scal": 2 })",
                R"({ "x": 0, "colour": "red" })"),
         "unknown member \"scal\""},
        {"a tile that shows nothing",
         recipe(
             R"({ "name": "bar{n}.png", "draws": ["parts/bar.svg"], "tile": { "size": 20, "frame": "parts/bar.svg" } })",
             R"({ "x": 0, "colour": "none" })"),
         "shows nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, so an output file from an earlier one cannot upset the check
        // that none was written.
        ScratchDir sources, out;
        sources.write("parts/bar.svg", kTemplate);
        std::string source = sources.write("bar.family.json", c.text);
        std::string output = (out.path() / "bar1.png").string();
        GeneratorRun run = runGenerator({"family", source, output});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
        // A failed run must leave no file behind, or a later build step could take it for a
        // finished picture.
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}
