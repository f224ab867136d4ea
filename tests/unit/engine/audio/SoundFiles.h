#pragma once
// Small sound files made on the spot, so the audio tests need no assets.
#include <filesystem>

namespace engine::testing {

// A 16-bit mono sine tone as a WAV file.
void writeToneWav(const std::filesystem::path& path, double seconds);
// The same tone encoded as MP3.
void writeToneMp3(const std::filesystem::path& path, double seconds);

}  // namespace engine::testing
