/*
 * Picks a file path by counting up from the bare stem until a name is free both on disk and in the
 * set of earlier answers.
 */
#include "hosts/bridge/FreshFileNames.h"

namespace hosts {

std::string FreshFileNames::next(const std::filesystem::path& folder, const std::string& stem,
                                 const std::string& extension) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) return {};
    for (int number = 1;; ++number) {
        std::string name = number == 1 ? stem + extension : stem + "-" + std::to_string(number) + extension;
        // Made absolute, so a later change of the current folder does not alter what a remembered
        // path means.
        std::string path = std::filesystem::absolute(folder / name, error).string();
        if (error) return {};
        if (std::filesystem::exists(path, error) || handedOut_.count(path)) continue;
        handedOut_.insert(path);
        return path;
    }
}

}  // namespace hosts
