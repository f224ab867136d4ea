/*
 * Checks how resource names become file paths, using a temporary folder of small files whose text
 * tells where each came from. The fixture points the shared Resources instance at that folder,
 * with "common" searched before "sound". The tests then look names up, change the paths or files,
 * and read back the list of missing names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "tests/unit/engine/core/FailingFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class ResourceLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("quiltora-res-" + std::to_string(::getpid()));
        fs::create_directories(root / "common");
        fs::create_directories(root / "sound");
        write(root / "common" / "ad.png", "common");
        write(root / "sound" / "ad.png", "sound");
        write(root / "loader.png", "root");
        // The instance is shared by all tests in the process, so search paths and missing names
        // left by an earlier one are cleared first.
        auto& r = Resources::instance();
        r.setRoot(root.string());
        r.clearSearchPaths();
        r.clearMissing();
        r.addSearchPath("common");
        r.addSearchPath("sound");
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before any look-up.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    fs::path root;
};
}  // namespace

// A name found is remembered; changing where names are looked for, or a purge, looks again.
TEST_F(ResourceLookup, FoundNamesAreLookedUpAgainAfterSearchPathsChangeOrAPurge) {
    auto& r = Resources::instance();
    ASSERT_EQ(r.find("ad.png"), (root / "common" / "ad.png").string());
    write(root / "ad.png", "root");  // would now win, but the name was found before
    EXPECT_EQ(r.find("ad.png"), (root / "common" / "ad.png").string());
    // Forgets the remembered path, so the next look-up starts at the root and finds the newer
    // file.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(r.find("ad.png"), (root / "ad.png").string());
    // The remembered path now names a deleted file, so the change of search paths has to discard
    // it.
    fs::remove(root / "ad.png");
    r.clearSearchPaths();
    r.addSearchPath("sound");
    EXPECT_EQ(r.find("ad.png"), (root / "sound" / "ad.png").string());
    // With the root moved into "common", the name is found directly under the root, ahead of the
    // search path.
    r.setRoot((root / "common").string());
    EXPECT_EQ(r.find("ad.png"), (root / "common" / "ad.png").string());
}

TEST_F(ResourceLookup, RootFirstThenSearchPathsInOrder) {
    auto& r = Resources::instance();
    EXPECT_EQ(r.resolve("loader.png"), (root / "loader.png").string());
    EXPECT_EQ(r.resolve("ad.png"), (root / "common" / "ad.png").string());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(r.read("ad.png", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "common");
    EXPECT_TRUE(r.getMissing().empty());
}

TEST_F(ResourceLookup, MissingNamesAreRecordedOnceAndClimbingOutIsRefused) {
    auto& r = Resources::instance();
    // The folder has to exist for the climbing path below to lead anywhere: x/.. is common, and
    // one more step up is the root.
    fs::create_directories(root / "common" / "x");
    EXPECT_EQ(r.resolve("nothere.png"), "");
    EXPECT_EQ(r.resolve("nothere.png"), "");
    EXPECT_EQ(r.resolve("x/../../loader.png"), "");  // would reach root/loader.png from common/
    EXPECT_EQ(r.find("other.png"), "");              // a look-up that does not count as missing
    // The repeated name appears once, and the refused path is listed like any other missing name.
    EXPECT_EQ(r.getMissing(), (std::vector<std::string>{"nothere.png", "x/../../loader.png"}));
}

TEST_F(ResourceLookup, AFileThatFailsToReadIsMissing) {
    auto& r = Resources::instance();
    engine::testing::makeFailingFile(root / "broken.png");
    // Filled beforehand to show that a failed read empties the buffer instead of leaving old bytes
    // in it.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(r.read("broken.png", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(r.getMissing(), std::vector<std::string>{"broken.png"});
}
