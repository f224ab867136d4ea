// The atlas job: the pictures only one document group names share a page, the others a page of their
// folder, each picture's stored pixels copied as they are with their edge repeated around them, and
// the index says where each is and where it sits in its whole picture; a lone picture keeps its file.
#include <gtest/gtest.h>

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

// A line a picture; a split one ends with its pieces.
std::map<std::string, Entry> readIndex(const std::string& path) {
    std::map<std::string, Entry> entries;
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
        entries[picture] = e;
    }
    return entries;
}

}  // namespace

TEST(AtlasGenerator, PacksWhatAGroupAloneShowsAndTheRestByFolderWithEdgesRepeated) {
    ScratchDir root;
    drawPicture(
        root, "one/a.png",
        R"(<rect width="40" height="15" fill="#ff0000"/><rect y="15" width="40" height="15" fill="#0000ff"/>)");
    drawPicture(root, "one/b.png",
                R"(<rect x="10" y="12" width="6" height="4" fill="#00ff00" fill-opacity="0.5"/>)");
    // Two dots far apart: split into pieces.
    drawPicture(
        root, "one/c.png",
        R"(<circle cx="10" cy="10" r="8" fill="#ff8fb8"/><circle cx="290" cy="290" r="8" fill="#8fd0ff"/>)",
        R"(width="300" height="300")");
    drawPicture(root, "shared.png", R"(<rect width="40" height="30" fill="#888888"/>)");
    drawPicture(root, "alone.png", R"(<rect width="40" height="30" fill="#123456"/>)");
    drawPicture(root, "two/lone.png", R"(<rect width="40" height="30" fill="#654321"/>)");
    root.write("one.csb", document({"one/a.png", "one/c.png", "shared.png"}));
    root.write("one_bj.csb", document({"one/b.png"}));  // a document's background is of its group
    root.write("two.csb", document({"shared.png", "two/lone.png"}));  // alone.png: put up by code
    const std::string index = (root.path() / "atlas" / "index.txt").string();
    auto run = runGenerator({"atlas", "-", index, "--assets", root.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;

    auto entries = readIndex(index);
    ASSERT_EQ(entries.size(), 5u) << assets_test::readFile(index);
    const std::map<std::string, std::string> pageOf = {{"one/a.png", "one-1.png"},
                                                       {"one/b.png", "one-1.png"},
                                                       {"one/c.png", "one-1.png"},
                                                       {"shared.png", "folder-1.png"},
                                                       {"alone.png", "folder-1.png"}};
    for (const auto& [name, pageName] : pageOf) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(entries.count(name));
        const Entry& e = entries[name];
        EXPECT_EQ(e.page, pageName);
        engine::Image page;
        ASSERT_TRUE(engine::Image::loadFile((root.path() / "atlas" / pageName).string(), page));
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
    EXPECT_TRUE(entries["one/b.png"].placement.width == 40 && entries["one/b.png"].w < 40)
        << "b is stored trimmed";
    EXPECT_FALSE(entries["one/c.png"].placement.pieces.empty()) << "c is split";
    for (const auto& [name, opaque] : std::map<std::string, int>{
             {"one/a.png", 1}, {"one/b.png", 0}, {"one/c.png", 0}, {"shared.png", 1}, {"alone.png", 1}})
        EXPECT_EQ(entries[name].opaque, opaque) << name << ": every stored pixel opaque or not";
}
