#pragma once
// A file whose every read fails with an I/O error (EIO): a link to this process's memory file, which
// cannot be read at offset 0 since nothing is mapped there. It opens and looks like a plain file.
#include <filesystem>

namespace engine::testing {

inline void makeFailingFile(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::create_symlink("/proc/self/mem", path);
}

}  // namespace engine::testing
