#pragma once
// Reads a picture's format and size from its first bytes, so that oversized pictures can be refused
// before any decoder allocates for them.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

// Where a picture stored trimmed to its visible pixels sits in the picture it was cut from: the
// whole picture's size and the stored pixels' top left in it (x from the left, y from the top row).
// The build writes it in a private PNG chunk "plCe" (four big-endian 32-bit words) before the pixels.
struct PicturePlacement {
    int width = 0, height = 0, left = 0, top = 0;
    bool operator==(const PicturePlacement&) const = default;
};

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format;
    int width = 0, height = 0;  // of the stored pixels
    // Only for a trimmed PNG whose stored pixels fit inside the whole picture.
    std::optional<PicturePlacement> placement;
};

// The chunk type of PicturePlacement: ancillary, private, safe to copy.
inline constexpr char kPlacementChunk[5] = "plCe";

// Null when the bytes are neither a PNG nor a JPEG with a readable size.
std::optional<PictureHeader> readPictureHeader(const uint8_t* bytes, std::size_t length);

// Whether the PNG's chunks, after the signature, each lie whole within the bytes up to an IEND chunk.
// The PNG decoder does not stop at the end of bytes in memory: a chunk that claims to run past it
// makes it read stale data for ever.
bool hasWholePngChunks(const uint8_t* bytes, std::size_t length);

}  // namespace engine
