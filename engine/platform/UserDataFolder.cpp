#include "engine/platform/UserDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

namespace {
std::string& chosen() {
    static std::string folder;
    return folder;
}

std::string environmentPath(const char* name) {
    const char* value = std::getenv(name);
    // XDG variables holding relative paths are to be ignored.
    return value && std::filesystem::path(value).is_absolute() ? value : "";
}

// Without $HOME, the home folder of the account, as the XDG rules' users expect.
std::string accountHome() {
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? std::size_t(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return "";
    return std::filesystem::path(found->pw_dir).is_absolute() ? found->pw_dir : "";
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
    std::string home = environmentPath("HOME");
    if (home.empty()) home = accountHome();
    // Never the current folder: with no home at all, nothing is stored.
    return home.empty() ? "" : (fs::path(home) / ".local" / "share" / "quiltora").string();
}

}  // namespace engine
