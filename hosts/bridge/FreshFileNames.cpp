#include "hosts/bridge/FreshFileNames.h"

#include <unistd.h>

namespace hosts {

std::string FreshFileNames::next(const std::filesystem::path& folder, const std::string& stem,
                                 const std::string& extension) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder the game cannot write into gets no path, so the host can say so at once.
    if (error || !std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return {};
    for (int number = 1;; ++number) {
        std::string name = number == 1 ? stem + extension : stem + "-" + std::to_string(number) + extension;
        std::string path = std::filesystem::absolute(folder / name, error).string();
        if (error) return {};
        // Anything at the name counts, a dangling link too.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error)) || handedOut_.count(path))
            continue;
        handedOut_.insert(path);
        return path;
    }
}

}  // namespace hosts
