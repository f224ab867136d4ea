#include "hosts/desktop/PicturesFolder.h"

#include <ctime>

namespace hosts {

namespace {
std::filesystem::path absoluteFrom(const char* value) {
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}
}  // namespace

std::filesystem::path photoFolder(const std::function<const char*(const char*)>& environment) {
    std::filesystem::path pictures = absoluteFrom(environment("XDG_PICTURES_DIR"));
    if (pictures.empty()) {
        std::filesystem::path home = absoluteFrom(environment("HOME"));
        if (home.empty()) return {};
        pictures = home / "Pictures";
    }
    return pictures / "Quiltora";
}

std::string photoStem(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("quiltora-") + stamp;
}

}  // namespace hosts
