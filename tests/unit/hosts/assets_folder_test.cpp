// Where the program finds the game's assets, and what counts as having none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hosts/AssetsFolder.h"
#include "tests/unit/hosts/DriverStage.h"

namespace fs = std::filesystem;

namespace {
// The third place is relative and is joined to the program's own folder: from "/usr/bin" it leads
// to "/usr/share/quiltora". The first is the one folder for which the second and fourth are used
// instead.
const hosts::AssetsPlaces kPlaces{"/src/build/test", "/src/build/test/assets", "../share/quiltora",
                                  "/src/desktop/privacy.html"};
}  // namespace

TEST(AssetsFolderTest, AnInstalledProgramReadsTheAssetsBesideItself) {
    struct Case {
        const char* programFolder;
        const char* assets;
    };
    // Paths are compared element by element, not looked up on disk, so the ".." has to be resolved
    // in the result: "/usr/bin/../share/quiltora" would not equal "/usr/share/quiltora".
    const Case cases[] = {
        {"/usr/bin", "/usr/share/quiltora"},
        {"/home/ann/games/quiltora/bin", "/home/ann/games/quiltora/share/quiltora"},
        // Only the build folder itself reads the build tree, however its name is spelt.
        {"/src/build/test", "/src/build/test/assets"},
        {"/src/build/test/", "/src/build/test/assets"},
        {"/src/build/./test", "/src/build/test/assets"},
        {"/src/build/test/bin", "/src/build/test/share/quiltora"},
        {"/src/build", "/src/share/quiltora"},
        // A system that cannot say where the program is: the build tree is the only guess left.
        {"", "/src/build/test/assets"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hosts::defaultAssetsFolder(c.programFolder, kPlaces), fs::path(c.assets))
            << c.programFolder;
}

TEST(AssetsFolderTest, ThePrivacyPageIsTheOneInstalledBesideTheAssets) {
    EXPECT_EQ(hosts::defaultPrivacyPage("/usr/bin", kPlaces), fs::path("/usr/share/quiltora/privacy.html"));
    EXPECT_EQ(hosts::defaultPrivacyPage("/opt/q/bin/", kPlaces),
              fs::path("/opt/q/share/quiltora/privacy.html"));
    // Run from the build folder, the page comes from the source tree, not from the build's assets
    // folder.
    EXPECT_EQ(hosts::defaultPrivacyPage("/src/build/test", kPlaces), fs::path("/src/desktop/privacy.html"));
}

TEST(AssetsFolderTest, TheRunningProgramIsFoundWhereverItWasStarted) {
    fs::path folder = hosts::runningProgramFolder();
    ASSERT_FALSE(folder.empty());
    // Finding this very file proves the folder is the right one, so the name must follow that of
    // the test executable.
    EXPECT_TRUE(fs::exists(folder / "test_hosts")) << folder;
}

TEST(AssetsFolderTest, AFolderWithoutAssetsIsNamedInOneLine) {
    hosts::testing::TempFolder scratch;
    const fs::path& root = scratch.path();
    fs::create_directories(root / "empty");
    // The good folder holds nothing but an empty subfolder: one entry of any sort is enough for it
    // not to count as empty.
    fs::create_directories(root / "assets" / "common");
    std::ofstream(root / "file.png") << "not a folder";

    struct Case {
        fs::path folder;
        const char* problem;  // part of the message; empty: the folder will do
    };
    const Case cases[] = {
        {root / "missing", "no folder"},
        {root / "file.png", "is not a folder"},
        {root / "empty", "is empty"},
        {root / "assets", ""},
    };
    for (const Case& c : cases) {
        std::string problem = hosts::assetsFolderProblem(c.folder);
        // An empty expectation has to leave the loop here, because searching for "" succeeds in
        // every message and would prove nothing.
        if (*c.problem == 0) {
            EXPECT_EQ(problem, "") << c.folder;
            continue;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // The whole path must appear, so that a user can tell which folder was tried.
        EXPECT_NE(problem.find(c.folder.string()), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
}
