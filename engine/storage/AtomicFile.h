#pragma once
// Small files that are replaced whole: readers see the old content or the new, never a mix.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes a temporary file beside `path`, flushes it to the disk and renames it over `path`; makes the
// folder if needed. False (and `path` untouched) when any step fails.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// Removes the temporary files a write to `path` left behind when the process was killed mid-write.
// For start-up, before this process writes: a write of another process at that moment would fail.
void removeLeftoverTemporaries(const std::filesystem::path& path);

}  // namespace engine
