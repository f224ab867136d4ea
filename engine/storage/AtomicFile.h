#pragma once
// Small files that are replaced whole: readers see the old content or the new, never a mix.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes a temporary file beside `path`, flushes it to the disk and renames it over `path`; makes the
// folder if needed. False (and `path` untouched) when any step fails.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// The whole file, or nothing when it is missing, unreadable or larger than `maxBytes`.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
