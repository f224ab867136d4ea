#pragma once
// Reads a picture's format and size from its first bytes, so that oversized pictures can be refused
// before any decoder allocates for them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// A rectangle of a picture's stored pixels (x from the left, y from the top row).
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureRect&) const = default;
};

// Where a picture stored trimmed to its visible pixels sits in the picture it was cut from: the
// whole picture's size and the stored pixels' top left in it (x from the left, y from the top row).
// A sparse picture (a thin path across the screen) also lists the pieces of its stored pixels that a
// sprite draws: every pixel outside them is transparent and so is every pixel next to them, so the
// pieces draw what the whole stored rectangle would. No pieces: the whole stored rectangle.
// The build writes it in a private PNG chunk "plCe" before the pixels: four big-endian 32-bit words,
// then four a piece.
struct PicturePlacement {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<PictureRect> pieces{};
    bool operator==(const PicturePlacement&) const = default;
};

// More pieces than this are not read: the picture draws whole.
inline constexpr std::size_t kMaxPicturePieces = 4096;

// Whether every piece is a non-empty rectangle inside stored pixels of width × height, at most
// kMaxPicturePieces of them.
bool piecesFit(const std::vector<PictureRect>& pieces, int width, int height);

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

// Whether a PNG holds a chunk of that four-letter type anywhere, valid or not.
bool hasPngChunk(const uint8_t* bytes, std::size_t length, const char* type);

}  // namespace engine
