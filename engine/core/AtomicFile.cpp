/*
 * Writes new content under a random sibling name, then syncs it and renames it over the target.
 * The descriptor carries the state: the constructor opens it, writes append to it, commit closes
 * it, and a failed write or commit goes through discard, which leaves -1 so that later calls
 * return false. The leftover clean-up recognises files by the name shape the constructor produces,
 * so the two must change together.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <random>

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kUnique = 6;
constexpr int kNameTries = 100;

// Makes the rename itself survive a power cut; a folder that cannot be synced is not an error.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A bare name such as "a.txt" has an empty parent, which cannot be opened as a folder.
fs::path folderOf(const fs::path& path) {
    return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

std::string uniqueSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive and sizeof counts the closing NUL: 63 bytes, 62 characters,
    // indices 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(kUnique, 'x');
    for (char& c : suffix)
        c = kLetters[pick(random)];
    return suffix;
}
}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path path, mode_t mode) : path_(std::move(path)) {
    fs::path folder = folderOf(path_);
    // The name is chosen and the file created in one step; two runs writing at once each get their
    // own, and a name taken by anything, a dangling link included, is passed over.
    for (int attempt = 0; attempt < kNameTries && fd_ < 0; ++attempt) {
        temp_ = (folder / (path_.filename().string() + "." + uniqueSuffix())).string();
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Another name helps only when this one is taken; other errors end the search at once.
        if (fd_ < 0 && errno != EEXIST) break;
    }
    // Nothing was created, so the name is forgotten lest discard unlink a file that belongs to
    // someone else.
    if (fd_ < 0) temp_.clear();
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool AtomicFileWriter::write(const void* bytes, std::size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (fd_ >= 0 && size > 0) {
        ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            discard();
            break;
        }
        // A write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the
        // other 6.
        at += n;
        size -= std::size_t(n);
    }
    return fd_ >= 0;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0) return false;
    bool ok = ::fsync(fd_) == 0;
    // Close stands first so that it runs even after a failed sync.
    ok = ::close(fd_) == 0 && ok;
    // Cleared before discard can run, which would otherwise close the same number twice.
    fd_ = -1;
    if (!ok || ::rename(temp_.c_str(), path_.c_str()) != 0) {
        discard();
        return false;
    }
    temp_.clear();
    syncFolder(folderOf(path_));
    return true;
}

bool writeFileAtomically(const fs::path& path, std::string_view content, mode_t mode) {
    AtomicFileWriter file(path, mode);
    return file.write(content.data(), content.size()) && file.commit();
}

bool isTemporaryNameOf(const std::string& name, const std::string& candidate) {
    // For "a.txt" a match has 5 + 1 + 6 = 12 characters, as in "a.txt.Ab3dE9".
    if (candidate.size() != name.size() + 1 + kUnique || candidate.compare(0, name.size(), name) != 0 ||
        candidate[name.size()] != '.')
        return false;
    return std::all_of(candidate.end() - kUnique, candidate.end(),
                       [](unsigned char c) { return std::isalnum(c); });
}

void removeLeftoverTemporaries(const fs::path& path, std::chrono::seconds olderThan) {
    fs::path folder = folderOf(path);
    std::string name = path.filename().string();
    auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from the loop's own error, so one unreadable or vanished entry does not end
        // the scan.
        std::error_code statError;
        if (!isTemporaryNameOf(name, it->path().filename().string()) ||
            !fs::is_regular_file(it->symlink_status(statError)))
            continue;
        auto touched = fs::last_write_time(it->path(), statError);
        if (!statError && now - touched >= olderThan) fs::remove(it->path(), statError);
    }
}

}  // namespace engine
