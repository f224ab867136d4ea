#pragma once
// File helpers of the generator: whole-file reads, writes that never leave a half-written asset
// behind (an interrupted build must not look up to date), and the game's name lookup.
#include <string>

namespace assetgen {

std::string readFile(const std::string& path);
// Writes to a temporary file beside `path`, then renames it over `path`; creates the folders.
void writeFileAtomically(const std::string& path, const std::string& bytes);

// Where the game finds `name` under the asset root: the root itself, then the search paths the game
// appends ("common", "sound", "particle"). Empty when there is no such file.
std::string findAsset(const std::string& root, const std::string& name);

}  // namespace assetgen
