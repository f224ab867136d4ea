#pragma once
// Reads whole files for the engine's loaders. A file that cannot be read to its end — missing, not a
// plain file, failing with an I/O error, or larger than the caller allows — gives nothing, so every
// loader treats it as missing or damaged instead of aborting.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

inline constexpr std::size_t kAnyFileSize = std::numeric_limits<std::size_t>::max();

std::optional<std::string> readFileText(const std::string& path, std::size_t maxBytes = kAnyFileSize);
bool readFileBytes(const std::string& path, std::vector<uint8_t>& out, std::size_t maxBytes = kAnyFileSize);

}  // namespace engine
