/*
 * Writes small JSON scene files and pictures through the SceneStage fixture, loads them with
 * SceneReader and checks the nodes, the log and the document cache. A file is found through the
 * search paths and parsed into a cached document, from which loadTree builds a new tree on each
 * call. Trees and timelines come from that same document, so a refused file gives null for both.
 * The cache keeps refused files as well as good ones, so a rewritten file is seen only after the
 * cache is dropped.
 */
#include <gtest/gtest.h>

#include "SceneStage.h"
#include "engine/core/Director.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"

using namespace engine;
using SceneReading = engine::testing::SceneStage;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {
// Counts newline characters, so an unfinished last line would not be counted.
int lineCount(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}
}  // namespace

// Properties left out of the JSON take defaults that depend on the kind: a plain node gets anchor
// (0, 0), while a sprite gets (0.5, 0.5) and the size of its picture.
TEST_F(SceneReading, BuildsEveryKindWithItsProperties) {
    writePicture("common/btn.png", 30, 20);
    writePicture("bar.png", 50, 8);
    writeScene("screen.csb", R"({"kind": "node", "name": "screen", "size": [680, 1024], "children": [
        {"kind": "node", "name": "tool", "tag": 3, "position": [100, 200], "z": 2, "children": [
            {"kind": "sprite", "name": "danzi", "picture": "common/btn.png", "rotation": 30, "scale": [2, 3],
             "opacity": 200, "color": [10, 20, 30], "visible": false}]},
        {"kind": "sprite", "name": "sized", "picture": "common/btn.png", "size": [60, 60], "anchor": [0, 0]},
        {"kind": "text", "name": "title", "text": "Hi", "fontSize": 19, "textColor": [255, 0, 0]},
        {"kind": "progress", "name": "pro", "picture": "bar.png", "percent": 40}]})");

    Node* root = SceneReader::loadTree("screen.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getName(), "screen");
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(root->getContentSize(), Size(680, 1024));
    ASSERT_EQ(root->getChildrenCount(), 4u);

    Node* tool = root->getChildByName("tool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->getTag(), 3);
    EXPECT_EQ(tool->getPosition(), Vec2(100, 200));
    EXPECT_EQ(tool->getLocalZOrder(), 2);
    EXPECT_EQ(tool->getAnchorPoint(), Vec2(0, 0));

    auto* danzi = dynamic_cast<Sprite*>(tool->getChildByName("danzi"));
    ASSERT_TRUE(danzi);
    ASSERT_TRUE(danzi->getTexture());
    EXPECT_EQ(danzi->getContentSize(), Size(30, 20));  // the picture's size
    EXPECT_EQ(danzi->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(danzi->getRotation(), 30);
    EXPECT_FLOAT_EQ(danzi->getScaleX(), 2);
    EXPECT_FLOAT_EQ(danzi->getScaleY(), 3);
    EXPECT_EQ(danzi->getOpacity(), 200);
    EXPECT_EQ(danzi->getColor(), (Color3B{10, 20, 30}));
    EXPECT_FALSE(danzi->isVisible());

    Node* sized = root->getChildByName("sized");
    // The given size wins over the picture's own 30 by 20.
    EXPECT_EQ(sized->getContentSize(), Size(60, 60));
    EXPECT_EQ(sized->getAnchorPoint(), Vec2(0, 0));

    auto* title = dynamic_cast<Label*>(root->getChildByName("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Hi");
    EXPECT_FLOAT_EQ(title->getFontSize(), 19);
    // Three numbers make an opaque colour: alpha becomes 255 when it is left out.
    EXPECT_EQ(title->getTextColor(), (Color4B{255, 0, 0, 255}));

    auto* bar = dynamic_cast<ProgressBar*>(root->getChildByName("pro"));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->getTexture());
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
}

TEST_F(SceneReading, MissingPicturesLeaveEmptyNodesInPlace) {
    writeScene("s.csb", R"({"kind": "node", "children": [
        {"kind": "sprite", "name": "ghost", "picture": "nowhere.png", "size": [10, 10]},
        {"kind": "progress", "name": "bar", "picture": "nobar.png", "percent": 30}]})");
    Node* root = SceneReader::loadTree("s.csb");
    ASSERT_TRUE(root);
    auto* ghost = dynamic_cast<Sprite*>(root->getChildByName("ghost"));
    ASSERT_TRUE(ghost);
    // The sprite is still built with its name and size, so code that looks it up by name finds a
    // node and not null.
    EXPECT_FALSE(ghost->getTexture());
    EXPECT_EQ(ghost->getContentSize(), Size(10, 10));
    auto* bar = dynamic_cast<ProgressBar*>(root->getChildByName("bar"));
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), 30);
    const auto& missing = Resources::instance().getMissing();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "nowhere.png"), missing.end());
}

TEST_F(SceneReading, FilesAreFoundThroughTheSearchPaths) {
    Resources::instance().addSearchPath("common");
    writeScene("common/pop.csb", R"({"kind": "node", "name": "pop"})");
    Node* root = SceneReader::loadTree("pop.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "pop");
}

TEST_F(SceneReading, BadFilesGiveNullAndOneLogLine) {
    writeFile("badjson.csb", "{\"format\": ");
    writeFile("notscene.csb", R"({"format": "cocos", "version": 1, "root": {"kind": "node"}})");
    writeScene("badtype.csb", R"({"kind": "node", "children": [{"kind": "sprite", "opacity": "full"}]})");
    writeFile("empty.csb", "");
    // Covers a file that does not exist, cut-off JSON, a wrong format name, a wrong value type
    // inside the tree and an empty file. Even badtype.csb, whose fault lies in the tree, must be
    // refused by loadTimeline too.
    for (const char* file : {"missing.csb", "badjson.csb", "notscene.csb", "badtype.csb", "empty.csb"}) {
        CaptureStderr();
        EXPECT_FALSE(SceneReader::loadTree(file)) << file;
        EXPECT_FALSE(SceneReader::loadTimeline(file, true)) << file;
        std::string log = GetCapturedStderr();
        EXPECT_EQ(lineCount(log), 2) << log;  // one line for each refused call
        EXPECT_NE(log.find(file), std::string::npos) << log;
    }
    // The log gives the path to the bad value, with children counted from 0. The loop has already
    // had this file refused, so the reason must be repeated on later calls, not just on the first.
    CaptureStderr();
    SceneReader::loadTree("badtype.csb");
    EXPECT_NE(GetCapturedStderr().find("root.children[0].opacity"), std::string::npos);
}

TEST_F(SceneReading, OversizedFilesAreRefusedUnread) {
    // One byte over the limit is the smallest size to be refused. Spaces alone are not valid JSON
    // either, so the log text checked below is what shows that the size was the reason.
    writeFile("huge.csb", std::string(SceneReader::kMaxFileBytes + 1, ' '));
    CaptureStderr();
    EXPECT_FALSE(SceneReader::loadTree("huge.csb"));
    EXPECT_NE(GetCapturedStderr().find("larger than"), std::string::npos);
}

TEST_F(SceneReading, ParsesEachFileOnceAndBuildsFreshTrees) {
    writeScene("once.csb", R"({"kind": "node", "name": "first"})");
    Node* a = SceneReader::loadTree("once.csb");
    // A changed file is not read again: the parsed document is cached.
    writeScene("once.csb", R"({"kind": "node", "name": "second"})");
    Node* b = SceneReader::loadTree("once.csb");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->getName(), "first");
    EXPECT_EQ(SceneReader::cachedDocumentCount(), 1u);

    // Trees are independent: changing one leaves the next untouched.
    a->setName("changed");
    // Built from the cached document, not copied from a, so the rename does not show.
    EXPECT_EQ(SceneReader::loadTree("once.csb")->getName(), "first");

    // Dropping cached data (low memory) reads the file again.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(SceneReader::cachedDocumentCount(), 0u);
    EXPECT_EQ(SceneReader::loadTree("once.csb")->getName(), "second");
}

TEST_F(SceneReading, RefusedFilesAreNotParsedAgain) {
    writeFile("broken.csb", "nope");
    CaptureStderr();
    EXPECT_FALSE(SceneReader::loadTree("broken.csb"));
    // The file is now valid, yet the next call must still fail, because the refusal itself is
    // cached until clearCache.
    writeScene("broken.csb", R"({"kind": "node"})");
    EXPECT_FALSE(SceneReader::loadTree("broken.csb"));
    GetCapturedStderr();
    SceneReader::clearCache();
    EXPECT_TRUE(SceneReader::loadTree("broken.csb"));
}

TEST_F(SceneReading, TimelineIsNullWhenTheDocumentHasNone) {
    writeScene("still.csb", R"({"kind": "node"})");
    CaptureStderr();
    // A document without a timeline is a normal case: null comes back with no log line, unlike the
    // refused files above, which log on each call.
    EXPECT_FALSE(SceneReader::loadTimeline("still.csb", false));
    EXPECT_EQ(GetCapturedStderr(), "");
}
