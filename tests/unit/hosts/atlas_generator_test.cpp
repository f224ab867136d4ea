// The atlas job: a document group's page holds every picture it names (a picture two groups name is
// on both), a folder's pictures no document names join the group naming most of that folder, small
// groups share a page, review sheets group nothing; each picture's stored pixels are copied as they
// are with their edge repeated around them, and the index says where each is and where it sits in
// its whole picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/render/Image.h"
#include "tests/unit/hosts/assets_test_support.h"

using assets_test::runGenerator;
using assets_test::ScratchDir;

namespace {

std::string document(const std::vector<std::string>& pictures) {
    std::string children;
    for (const std::string& picture : pictures)
        children += std::string(children.empty() ? "" : ",") +
                    R"({ "kind": "sprite", "name": "s", "picture": ")" + picture +
                    R"(", "position": [5, 5] })";
    return R"({ "format": "quiltora-scene", "version": 1, "root": { "kind": "node", "name": "root",
               "size": [100, 100], "children": [)" +
           children + "] } }";
}

void drawPicture(const ScratchDir& root, const std::string& name, const std::string& body,
                 const std::string& size = R"(width="40" height="30")") {
    std::string source = root.write(
        "src/" + name + ".svg", R"(<svg xmlns="http://www.w3.org/2000/svg" )" + size + ">" + body + "</svg>");
    auto run = runGenerator({"picture", source, (root.path() / name).string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
}

struct Entry {
    std::string page;
    int x, y, w, h;
    int opaque;  // 1: every stored pixel is
    engine::PicturePlacement placement;
};

// A line a picture and page; a split picture's lines end with its pieces.
std::multimap<std::string, Entry> readIndex(const std::string& path) {
    std::multimap<std::string, Entry> entries;
    std::ifstream in(path);
    std::string line, picture;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry e;
        if (!(fields >> picture >> e.page >> e.x >> e.y >> e.w >> e.h >> e.placement.width >>
              e.placement.height >> e.placement.left >> e.placement.top >> e.opaque))
            continue;
        std::size_t count = 0;
        engine::PictureRect r;
        if (fields >> count)
            while (e.placement.pieces.size() < count && fields >> r.x >> r.y >> r.width >> r.height)
                e.placement.pieces.push_back(r);
        entries.emplace(picture, e);
    }
    return entries;
}

}  // namespace

TEST(AtlasGenerator, PacksWhatScreensShowTogetherWithEdgesRepeated) {
    ScratchDir root;
    // Large enough for pages of their own (small groups share one).
    const std::string large = R"(width="600" height="460")";
    drawPicture(root, "one/a.png",
                R"(<rect width="600" height="230" fill="#ff0000"/>)"
                R"(<rect y="230" width="600" height="230" fill="#0000ff"/>)",
                large);
    drawPicture(root, "one/b.png",
                R"(<rect x="10" y="12" width="6" height="4" fill="#00ff00" fill-opacity="0.5"/>)");
    drawPicture(root, "one/code.png", R"(<rect width="40" height="30" fill="#00ffff"/>)");
    // Two dots far apart: split into pieces.
    drawPicture(
        root, "one/dots.png",
        R"(<circle cx="10" cy="10" r="8" fill="#ff8fb8"/><circle cx="290" cy="290" r="8" fill="#8fd0ff"/>)",
        R"(width="300" height="300")");
    drawPicture(root, "two/c.png", R"(<rect width="600" height="460" fill="#654321"/>)", large);
    drawPicture(root, "shared.png", R"(<rect width="40" height="30" fill="#888888"/>)");
    drawPicture(root, "small/x.png", R"(<rect width="40" height="30" fill="#123456"/>)");
    drawPicture(root, "small/y.png", R"(<rect width="40" height="30" fill="#345612"/>)");
    drawPicture(root, "tiny/z.png", R"(<rect width="40" height="30" fill="#561234"/>)");
    root.write("one.csb", document({"one/a.png", "one/dots.png", "shared.png"}));
    root.write("one_bj.csb", document({"one/b.png"}));  // a document's background is of its group
    root.write("two.csb", document({"shared.png", "two/c.png"}));
    root.write("x.csb", document({"small/x.png", "small/y.png"}));
    root.write("z.csb", document({"tiny/z.png", "small/x.png"}));
    root.write("review/sheet.csb", document({"one/a.png", "two/c.png", "tiny/z.png"}));  // not a screen
    root.write("atlas/old-1.png", "a page an earlier build made");
    const std::string index = (root.path() / "atlas" / "index.txt").string();
    auto run = runGenerator({"atlas", "-", index, "--assets", root.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    EXPECT_FALSE(std::filesystem::exists(root.path() / "atlas" / "old-1.png")) << "it would be installed";

    auto entries = readIndex(index);
    // one/code.png: put up by code, beside what "one" names of its folder.
    const std::multimap<std::string, std::string> pagesOf = {
        {"one/a.png", "one-1.png"},     {"one/b.png", "one-1.png"},       {"one/code.png", "one-1.png"},
        {"one/dots.png", "one-1.png"},  {"shared.png", "one-1.png"},      {"shared.png", "two-1.png"},
        {"two/c.png", "two-1.png"},     {"small/x.png", "shared1-1.png"}, {"small/y.png", "shared1-1.png"},
        {"tiny/z.png", "shared1-1.png"}};
    std::multimap<std::string, std::string> found;
    for (const auto& [name, e] : entries)
        found.emplace(name, e.page);
    EXPECT_EQ(found, pagesOf) << assets_test::readFile(index);
    for (const auto& [name, e] : entries) {
        SCOPED_TRACE(name + " on " + e.page);
        engine::Image page;
        ASSERT_TRUE(engine::Image::loadFile((root.path() / "atlas" / e.page).string(), page));
        engine::Image stored;
        std::optional<engine::PicturePlacement> placement;
        std::string bytes = assets_test::readFile(root.path() / name);
        ASSERT_TRUE(engine::Image::decodeStored({bytes.begin(), bytes.end()}, stored, placement));
        EXPECT_EQ(e.placement,
                  placement.value_or(engine::PicturePlacement{stored.width(), stored.height(), 0, 0}));
        ASSERT_EQ(e.w, stored.width());
        ASSERT_EQ(e.h, stored.height());
        for (int y = -1; y <= e.h; ++y)
            for (int x = -1; x <= e.w; ++x)
                ASSERT_EQ(page.pixel(e.x + x, e.y + y),
                          stored.pixel(std::clamp(x, 0, e.w - 1), std::clamp(y, 0, e.h - 1)))
                    << x << ", " << y;
    }
    const Entry& b = entries.find("one/b.png")->second;
    EXPECT_TRUE(b.placement.width == 40 && b.w < 40) << "b is stored trimmed";
    EXPECT_FALSE(entries.find("one/dots.png")->second.placement.pieces.empty()) << "the dots are split";
    // Every stored pixel opaque or not, on each page alike.
    for (const auto& [name, e] : entries)
        EXPECT_EQ(e.opaque, name == "one/b.png" || name == "one/dots.png" ? 0 : 1)
            << name << " on " << e.page;
}
