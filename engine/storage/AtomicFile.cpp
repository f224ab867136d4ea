/*
 * Replaces a file by writing the full content to a uniquely named neighbour and renaming that over
 * the target. The neighbour sits in the same folder because a rename cannot cross file systems.
 * The clean-up function recognises such neighbours by name alone, so its pattern must match the
 * template given to mkstemp.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

namespace {
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        // An interrupted call wrote nothing and is repeated; a short write, say 60 of 100 bytes,
        // leaves 40 for the next round.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(std::size_t(n));
    }
    return true;
}

// Makes the rename itself survive a power cut; a folder that cannot be synced is not an error.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A bare file name has an empty parent, which stands for the current folder.
fs::path folderOf(const fs::path& path) {
    return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

// mkstemp's six characters after "NAME.".
bool isTemporaryOf(const std::string& name, const std::string& candidate) {
    constexpr std::size_t kUnique = 6;
    // For "settings.txt" a match has 12 + 1 + 6 = 19 characters. The length test comes first so
    // that the index below stays in range, and it also rules out the target file itself.
    if (candidate.size() != name.size() + 1 + kUnique || candidate.compare(0, name.size(), name) != 0 ||
        candidate[name.size()] != '.')
        return false;
    return std::all_of(candidate.end() - kUnique, candidate.end(),
                       [](unsigned char c) { return std::isalnum(c); });
}
}  // namespace

bool writeFileAtomically(const fs::path& path, std::string_view content) {
    fs::path folder = folderOf(path);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A unique temporary name: two runs writing at once must not share one temporary file.
    std::string temp = (folder / (path.filename().string() + ".XXXXXX")).string();
    // mkstemp overwrites the six X's in place, so temp then holds the real name for the rename or
    // the unlink.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // The content must reach the disk before the rename, or a power cut could leave the new name
    // on incomplete data.
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    // close stands on the left so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

void removeLeftoverTemporaries(const fs::path& path) {
    fs::path folder = folderOf(path);
    std::string name = path.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so one file that cannot be checked or removed does not end the
        // scan.
        std::error_code typeError;
        if (isTemporaryOf(name, it->path().filename().string()) && it->is_regular_file(typeError))
            fs::remove(it->path(), typeError);
    }
}

}  // namespace engine
