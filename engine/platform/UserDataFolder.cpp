/*
 * Picks the data folder afresh on each call: the chosen one, then the two environment variables,
 * then a fixed name. It creates nothing on disk.
 */
#include "engine/platform/UserDataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
std::string& chosen() {
    static std::string folder;
    return folder;
}

std::string environmentPath(const char* name) {
    // getenv returns null for an unset variable; that, an empty value and a relative path all give
    // "", which makes get try the next choice.
    const char* value = std::getenv(name);
    // XDG variables holding relative paths are to be ignored.
    return value && std::filesystem::path(value).is_absolute() ? value : "";
}
}  // namespace

void UserDataFolder::set(const std::string& folder) {
    chosen() = folder;
}

std::string UserDataFolder::get() {
    if (!chosen().empty()) return chosen();
    namespace fs = std::filesystem;
    if (auto xdg = environmentPath("XDG_DATA_HOME"); !xdg.empty())
        return (fs::path(xdg) / "quiltora").string();
    if (auto home = environmentPath("HOME"); !home.empty())
        return (fs::path(home) / ".local" / "share" / "quiltora").string();
    // Relative, so it depends on the working directory.
    return "quiltora-data";
}

}  // namespace engine
