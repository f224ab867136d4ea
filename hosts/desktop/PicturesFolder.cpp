#include "hosts/desktop/PicturesFolder.h"

#include <ctime>
#include <sstream>

#include "engine/core/FileRead.h"

namespace hosts {

namespace {
// Unset, empty and relative values all become the empty path, so callers have one case to test.
std::filesystem::path absoluteFrom(const char* value) {
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

// A plain file of a sane size only, opened without blocking: the user may put anything there.
std::string readText(const std::filesystem::path& path) {
    constexpr std::size_t kMaxUserDirsBytes = 64 << 10;
    return engine::readFileText(path.string(), kMaxUserDirsBytes).value_or("");
}

std::filesystem::path userDirsPictures(const std::function<const char*(const char*)>& environment,
                                       const std::filesystem::path& home) {
    std::filesystem::path config = absoluteFrom(environment("XDG_CONFIG_HOME"));
    if (config.empty() && !home.empty()) config = home / ".config";
    if (config.empty()) return {};
    return picturesFromUserDirs(readText(config / "user-dirs.dirs"), home);
}
}  // namespace

std::filesystem::path picturesFromUserDirs(const std::string& text, const std::filesystem::path& home) {
    static const std::string key = "XDG_PICTURES_DIR=\"";
    std::istringstream lines(text);
    std::filesystem::path pictures;
    // The file is sourced by shells, so a later line wins.
    for (std::string line; std::getline(lines, line);) {
        // The size check keeps the key's own opening quote from passing as the closing one.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        // The value is quoted for the shell: a backslash escapes the next character.
        std::string value;
        for (std::size_t i = key.size(); i + 1 < line.size(); ++i)
            value += line[i] == '\\' && i + 2 < line.size() ? line[++i] : line[i];
        // Only "$HOME/…" and absolute folders are allowed; "$HOME/" alone means the home folder.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            // The rest, such as "/Bilder", is itself absolute and would replace home in the join,
            // so relative_path() strips the slash.
            std::filesystem::path below = std::filesystem::path(value.substr(5)).relative_path();
            pictures = below.empty() ? home : (home / below).lexically_normal();
        } else if (std::filesystem::path(value).is_absolute()) {
            pictures = value;
        }
    }
    return pictures;
}

std::filesystem::path photoFolder(const std::function<const char*(const char*)>& environment) {
    std::filesystem::path home = absoluteFrom(environment("HOME"));
    std::filesystem::path pictures = absoluteFrom(environment("XDG_PICTURES_DIR"));
    if (pictures.empty()) pictures = userDirsPictures(environment, home);
    if (pictures.empty() && !home.empty()) pictures = home / "Pictures";
    return pictures.empty() ? pictures : pictures / "Quiltora";
}

std::string photoStem(std::chrono::system_clock::time_point when, const std::string& word) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The stamp has whole seconds only, so two calls within one second with the same word give the
    // same stem.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return word + "-" + stamp;
}

}  // namespace hosts
