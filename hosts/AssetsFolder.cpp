/*
 * Decides where the program reads its assets and privacy page from by comparing its own folder
 * with the build folder, and says in words why a folder cannot serve. An empty program folder, the
 * answer when the running program cannot be located, counts as the build tree in both choices.
 * Filesystem queries report through error codes, so a failed one becomes a fallback or a message.
 */
#include "hosts/AssetsFolder.h"

namespace hosts {

namespace fs = std::filesystem;

namespace {
// One spelling of a folder: symbolic links resolved where they exist, no "." or "..", no final "/".
fs::path comparable(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    if (error) canonical = path.lexically_normal();
    // A path left as "/opt/build/" has an empty last part, so its parent "/opt/build" is taken.
    return canonical.has_filename() ? canonical : canonical.parent_path();
}
}  // namespace

fs::path defaultAssetsFolder(const fs::path& programFolder, const AssetsPlaces& places) {
    if (programFolder.empty()) return places.buildAssets;
    if (comparable(programFolder) == comparable(places.buildFolder)) return places.buildAssets;
    // From "/usr/bin" and "../share/quiltora" this makes "/usr/share/quiltora", by text alone.
    return (programFolder / places.installedAssets).lexically_normal();
}

fs::path defaultPrivacyPage(const fs::path& programFolder, const AssetsPlaces& places) {
    if (programFolder.empty() || comparable(programFolder) == comparable(places.buildFolder))
        return places.sourcePrivacyPage;
    return (programFolder / places.installedAssets / kPrivacyPageName).lexically_normal();
}

fs::path runningProgramFolder() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

std::string assetsFolderProblem(const fs::path& folder) {
    std::error_code error;
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
    std::string quoted = "\"";
    quoted.append(folder.string()).append("\"");
    bool exists = fs::exists(folder, error);
    if (error) return "cannot read the game's assets in " + quoted + ": " + error.message();
    if (!exists) return "the game's assets are missing: no folder " + quoted;
    if (!fs::is_directory(folder, error))
        return "the game's assets are missing: " + quoted + " is not a folder";
    fs::directory_iterator entries(folder, error);
    // Asked before the emptiness test, because an iterator that failed to open equals the end
    // iterator too.
    if (error) return "cannot read the game's assets in " + quoted + ": " + error.message();
    if (entries == fs::directory_iterator()) return "the game's assets are missing: " + quoted + " is empty";
    return {};
}

}  // namespace hosts
