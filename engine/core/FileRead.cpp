#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {
// Plain reads: a C++ stream throws from inside its buffer on a read error, which a byte iterator
// lets escape.
template <class Buffer>
bool readInto(const std::string& path, Buffer& out, std::size_t maxBytes) {
    // Without blocking: opening a pipe for reading waits for a writer, for ever if none comes. The
    // type is checked on what was opened, so nothing can be swapped in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Only plain files: a pipe or a device may never end and a folder cannot be read.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ok = ok && std::size_t(info.st_size) <= maxBytes;
    if (ok) out.reserve(std::size_t(info.st_size));
    out.clear();
    char chunk[64 * 1024];
    while (ok) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (std::size_t(n) > maxBytes - out.size())
            ok = false;
        else
            out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}
}  // namespace

std::optional<std::string> readFileText(const std::string& path, std::size_t maxBytes) {
    std::string text;
    if (!readInto(path, text, maxBytes)) return std::nullopt;
    return text;
}

bool readFileBytes(const std::string& path, std::vector<uint8_t>& out, std::size_t maxBytes) {
    return readInto(path, out, maxBytes);
}

}  // namespace engine
