#pragma once
// Reads a picture's format and size from its first bytes, so that oversized pictures can be refused
// before any decoder allocates for them.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format;
    int width = 0, height = 0;
};

// Null when the bytes are neither a PNG nor a JPEG with a readable size.
std::optional<PictureHeader> readPictureHeader(const uint8_t* bytes, std::size_t length);

// Whether the PNG's chunks, after the signature, each lie whole within the bytes up to an IEND chunk.
// The PNG decoder does not stop at the end of bytes in memory: a chunk that claims to run past it
// makes it read stale data for ever.
bool hasWholePngChunks(const uint8_t* bytes, std::size_t length);

}  // namespace engine
