#pragma once
// Helpers of the asset tests: scratch folders, running the generator, reading whole trees of files.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace assets_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to `relative` below the folder, creating folders; returns the full path.
    std::string write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

struct GeneratorRun {
    int exitCode = -1;
    std::string messages;  // what it printed on stdout and stderr
};

// Runs the generator with `args` (no shell in between).
GeneratorRun runGenerator(const std::vector<std::string>& args);

// Every regular file below `root`: relative path → contents.
std::map<std::string, std::string> readTree(const std::filesystem::path& root);

std::string readFile(const std::filesystem::path& path);

// A PNG's width and height, read from its header bytes: for a picture stored trimmed, the whole size.
std::pair<int, int> pngSize(const std::string& bytes);

}  // namespace assets_test
