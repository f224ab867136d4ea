#pragma once
// Where the game's assets are when `--assets` does not say. An installed program finds them beside
// itself ("<prefix>/bin/quiltora" reads "<prefix>/share/quiltora"), so any prefix works and a prefix
// can be moved; the program still in its build tree reads the assets generated there.
#include <filesystem>
#include <string>

namespace hosts {

struct AssetsPlaces {
    // The folder the build writes the program to, and the assets it generates.
    std::filesystem::path buildFolder;
    std::filesystem::path buildAssets;
    // The installed assets, relative to the installed program's folder ("../share/quiltora").
    std::filesystem::path installedAssets;
    // The privacy page in the source tree, which the program in its build folder opens; an installed
    // program opens the copy installed among its assets.
    std::filesystem::path sourcePrivacyPage{};
};

inline constexpr const char* kPrivacyPageName = "privacy.html";

// The build tree's assets only for the program in its build folder: an installed copy never reads a
// build tree that happens to still be there.
std::filesystem::path defaultAssetsFolder(const std::filesystem::path& programFolder,
                                          const AssetsPlaces& places);

// The privacy page shipped with the game, for the program in `programFolder`.
std::filesystem::path defaultPrivacyPage(const std::filesystem::path& programFolder,
                                         const AssetsPlaces& places);

// The folder of the running program; empty when the system cannot tell.
std::filesystem::path runningProgramFolder();

// Why `folder` cannot be the game's assets, in one line; empty when it can.
std::string assetsFolderProblem(const std::filesystem::path& folder);

}  // namespace hosts
