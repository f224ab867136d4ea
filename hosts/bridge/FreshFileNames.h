#pragma once
// Picture paths handed to the game for its photos. The game writes the file a frame later, so a path
// must be new both on disk and among the paths already handed out.
#include <filesystem>
#include <set>
#include <string>

namespace hosts {

class FreshFileNames {
public:
    // "folder/stem.png", else "folder/stem-2.png", "-3"… (or another extension): the first that neither
    // exists (not even as a dangling link) nor was handed out before. The folder is created; empty
    // when it cannot be, or cannot be written.
    std::string next(const std::filesystem::path& folder, const std::string& stem,
                     const std::string& extension = ".png");

private:
    std::set<std::string> handedOut_;
};

}  // namespace hosts
