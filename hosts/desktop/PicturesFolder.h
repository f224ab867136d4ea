#pragma once
// Where the desktop host keeps the game's photos: the user's pictures folder, in a folder of the
// game's own. The pictures folder is $XDG_PICTURES_DIR, else the one the desktop's user-dirs.dirs
// names ($XDG_CONFIG_HOME, or ~/.config), else ~/Pictures.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace hosts {

// "<pictures>/Quiltora"; empty when no absolute pictures folder and no absolute $HOME is known.
std::filesystem::path photoFolder(const std::function<const char*(const char*)>& environment);

// The pictures folder a user-dirs.dirs text names (`XDG_PICTURES_DIR="$HOME/Bilder"`), or empty.
std::filesystem::path picturesFromUserDirs(const std::string& text, const std::filesystem::path& home);

// "quiltora-20240131-154502" for that local time, or another word before the time.
std::string photoStem(std::chrono::system_clock::time_point when, const std::string& word = "quiltora");

}  // namespace hosts
