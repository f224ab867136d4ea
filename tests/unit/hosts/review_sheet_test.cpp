// `show FILE`: a scene document on a sheet above the game, fitted to the window, taking the touches.
#include <gtest/gtest.h>

#include <fstream>

#include "DriverStage.h"
#include "engine/core/Resources.h"
#include "engine/scene/SceneReader.h"
#include "hosts/headless/ReviewSheet.h"

namespace {
using hosts::testing::TempFolder;

// Scripts run `show` against small scene documents, and the results are checked both by `expect`
// lines inside the script and on the scene afterwards. Every test starts with two documents in a
// temporary folder that the shared resources object is pointed at: a 680x1024 `panel` with a
// button in its middle, and a childless `other`. The resources object and the reader's cache
// outlive a single test, so both are cleared before and after each one, or a document from an
// earlier folder could answer for a new one.
class ReviewSheet : public hosts::testing::DriverStage {
protected:
    void SetUp() override {
        DriverStage::SetUp();
        director()->setWinSize({1360, 1024});  // wider than the design: the height decides the fit
        resources.setRoot(assets.path().string());
        resources.clearSearchPaths();
        resources.clearMissing();
        engine::SceneReader::clearCache();
        hosts::registerReviewSheetCommand();
        document("panel.csb", R"({"kind": "node", "name": "panel", "size": [680, 1024], "children": [
            {"kind": "node", "name": "button", "size": [100, 100], "anchor": [0.5, 0.5], "position": [340, 512]}]})");
        document("other.csb", R"({"kind": "node", "name": "other", "size": [680, 1024]})");
    }
    void TearDown() override {
        resources.clearMissing();
        engine::SceneReader::clearCache();
        DriverStage::TearDown();
    }
    void document(const std::string& name, const std::string& root) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a script can load it. `root` goes in unescaped, so it has to be a
        // complete JSON value.
        std::ofstream(assets.path() / name)
            << R"({"format": "quiltora-scene", "version": 1, "root": )" << root << "}";
    }

    engine::Resources& resources = engine::Resources::instance();
    TempFolder assets;
};

TEST_F(ReviewSheet, ShowsTheDocumentCentredAndFittedAboveTheGame) {
    engine::Node* game = box(scene, "game", {680, 512}, {1360, 1024});
    game->setLocalZOrder(5000);
    // The height allows a scale of 1024 / 1024 = 1 and the width 1360 / 680 = 2, so the smaller
    // one wins. Centring leaves (1360 - 680) / 2 = 340 on the left, which puts the button at 340 +
    // 340 = 680 across.
    ASSERT_TRUE(
        runScript("show panel.csb\n"
                  "expect review_sheet width == 1360\n"
                  "expect review_sheet/panel scale == 1\n"
                  "expect review_sheet/panel/button wx == 680\n"
                  "expect review_sheet/panel/button wy == 512\n"))
        << output;
    engine::Node* sheet = scene->getChildByName("review_sheet");
    ASSERT_TRUE(sheet);
    EXPECT_GT(sheet->getLocalZOrder(), game->getLocalZOrder());
    EXPECT_EQ(scene->getChildrenInDrawOrder().back(), sheet);
}

TEST_F(ReviewSheet, TouchesStopAtTheSheet) {
    recordTouches();
    // The same tap is sent before and after `show`; the first proves the listener works, so the
    // missing second pair of events can only be the sheet's doing.
    ASSERT_TRUE(runScript("tap 10 10\nshow panel.csb\ntap 10 10\n")) << output;
    EXPECT_EQ(events, (std::vector<std::string>{"began 10,10 @0", "ended 10,10 @1"}));
}

TEST_F(ReviewSheet, ALaterShowReplacesTheSheet) {
    ASSERT_TRUE(
        runScript("show panel.csb\nshow other.csb\n"
                  "expect review_sheet/other exists == true\n"
                  "expect review_sheet/panel exists == false\n"))
        << output;
    int sheets = 0;
    // Counted by hand, because a lookup by name could find the new sheet while an old one still
    // lay beside it.
    for (engine::Node* child : scene->getChildren())
        sheets += child->getName() == "review_sheet";
    EXPECT_EQ(sheets, 1);
}

TEST_F(ReviewSheet, AMissingOrBadDocumentFailsTheLine) {
    std::ofstream(assets.path() / "broken.csb") << "{";
    for (const char* file : {"absent.csb", "broken.csb"}) {
        SCOPED_TRACE(file);
        out.str("");
        // The second line would pass by itself, so the false result has to come from `show`.
        EXPECT_FALSE(runScript(std::string("show ") + file + "\nexpect . exists == true\n"));
        EXPECT_NE(output.find(std::string("ERROR line 1: show ") + file + " (cannot load"), std::string::npos)
            << output;
        EXPECT_EQ(scene->getChildByName("review_sheet"), nullptr);
    }
    EXPECT_FALSE(runScript("show\n"));
    EXPECT_NE(output.find("usage: show FILE"), std::string::npos) << output;
}
}  // namespace
