/*
 * Reads whole files, writes them through a temporary name, and searches a fixed list of folders
 * for an asset, throwing AssetError when a file cannot be opened or written.
 */
#include "assets/generator/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "assets/generator/Json.h"

namespace assetgen {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileAtomically(const std::string& path, const std::string& bytes) {
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    fs::path temp = target;
    // The suffix goes after the whole name, so "a.png" becomes "a.png.part" in the same folder,
    // and the rename stays on one filesystem.
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw AssetError(path + ": cannot be written");
    }
    // The block above has closed the stream, so all bytes are handed over before the name changes.
    fs::rename(temp, target);
}

std::string findAsset(const std::string& root, const std::string& name) {
    if (name.empty()) return {};
    for (const char* folder : {"", "common", "sound", "particle"}) {
        fs::path p = fs::path(root) / folder / name;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

}  // namespace assetgen
