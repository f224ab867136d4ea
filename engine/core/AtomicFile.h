#pragma once
// Files that are replaced whole: readers see the old content or the new, never a mix, and a write
// that fails or is killed leaves nothing under the final name. Every file the game writes (settings,
// photos, sewing patterns) goes through here.
//
// The temporary file beside the final one is created with O_CREAT | O_EXCL | O_NOFOLLOW, so a link
// planted under its name is never written through; the rename replaces whatever is at the final name
// (a link there is replaced, not followed).
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes one file in pieces: a temporary file until `commit` renames it into place. Destroyed
// uncommitted (or after a failed step) it removes the temporary file.
class AtomicFileWriter {
public:
    // The folder must exist. `mode` before the umask: 0666 for files the user shares (photos), 0600
    // for private ones.
    explicit AtomicFileWriter(std::filesystem::path path, mode_t mode = 0666);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once any step has failed (the temporary could not be made, a write fell short).
    bool good() const { return fd_ >= 0; }
    bool write(const void* bytes, std::size_t size);
    // Flushes the file to the disk and renames it over the final name. False (and the final name
    // untouched) when any step fails, including an earlier write.
    bool commit();

private:
    void discard();

    std::filesystem::path path_;
    std::string temp_;
    int fd_ = -1;
};

// The whole of `content` as `path` through an AtomicFileWriter.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content, mode_t mode = 0666);

// Whether `candidate` is a name AtomicFileWriter gives its temporary files for `name`.
bool isTemporaryNameOf(const std::string& name, const std::string& candidate);

// Removes the temporary files a write to `path` left behind when its process was killed mid-write.
// Only those untouched for `olderThan`: a second copy of the game starting on the same folder must
// not take away the file the first one is writing.
void removeLeftoverTemporaries(const std::filesystem::path& path,
                               std::chrono::seconds olderThan = std::chrono::minutes(1));

}  // namespace engine
