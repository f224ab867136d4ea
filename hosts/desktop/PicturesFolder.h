#pragma once
// Where the desktop host keeps the game's photos: the user's pictures folder ($XDG_PICTURES_DIR, else
// ~/Pictures), in a folder of the game's own.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace hosts {

// "<pictures>/Quiltora"; empty when neither an absolute $XDG_PICTURES_DIR nor an absolute $HOME is set.
std::filesystem::path photoFolder(const std::function<const char*(const char*)>& environment);

// "quiltora-20240131-154502" for that local time.
std::string photoStem(std::chrono::system_clock::time_point when);

}  // namespace hosts
