/*
 * Finds a picture's format and size from its leading bytes without decoding pixels, and for a PNG
 * also its placement and pieces. PNG is tried first, then JPEG. The chunk walks compare each
 * length with the bytes left before stepping over it; checksums are not verified.
 */
#include "engine/render/PictureHeader.h"

#include <cstring>

namespace engine {

namespace {

// Each byte is widened to unsigned first, since shifting a promoted int by 24 could reach its sign
// bit. Four bytes must be readable at `p`.
uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
int bigEndian16(const uint8_t* p) {
    return p[0] << 8 | p[1];
}

std::optional<PictureHeader> readPng(const uint8_t* b, std::size_t n) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the IHDR chunk: length, type, width, height.
    if (n < 24 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // Signature 8, chunk length 4 and type 4 put the width at byte 16 and the height at 20, hence
    // the 24 bytes required above.
    uint32_t w = bigEndian32(b + 16), h = bigEndian32(b + 20);
    if (w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    PictureHeader header{PictureHeader::Format::Png, int(w), int(h), std::nullopt};
    // The chunks before the pixels: length, type, data, CRC each.
    for (std::size_t at = 8; at + 12 <= n;) {
        uint32_t length = bigEndian32(b + at);
        // An overrunning chunk ends the search but keeps the size already read; hasWholePngChunks
        // is what refuses such a file.
        if (length > n - at - 12) break;
        const uint8_t* type = b + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) break;
        // Sixteen bytes of placement, then sixteen for each piece: a length of 48 holds two
        // pieces.
        if (std::memcmp(type, kPlacementChunk, 4) == 0 && length >= 16 && length % 16 == 0) {
            const uint8_t* d = type + 4;
            uint32_t fw = bigEndian32(d), fh = bigEndian32(d + 4), left = bigEndian32(d + 8),
                     top = bigEndian32(d + 12);
            // Each offset is checked before it is subtracted, so the unsigned differences cannot
            // wrap. With a whole width of 100 and left 30, stored widths up to 70 pass.
            if (fw <= 0x7fffffff && fh <= 0x7fffffff && left <= fw && top <= fh && w <= fw - left &&
                h <= fh - top) {
                header.placement = PicturePlacement{int(fw), int(fh), int(left), int(top)};
                std::vector<PictureRect> pieces;
                // May read one piece more than the limit, which makes piecesFit turn the whole
                // list down.
                for (const uint8_t* p = d + 16; p < d + length && pieces.size() <= kMaxPicturePieces;
                     p += 16) {
                    uint32_t px = bigEndian32(p), py = bigEndian32(p + 4), pw = bigEndian32(p + 8),
                             ph = bigEndian32(p + 12);
                    // Bounding the values by the stored size also keeps the int casts exact.
                    // Stopping early leaves the count short, so the test below drops the list.
                    if (px > w || py > h || pw > w || ph > h) break;
                    pieces.push_back({int(px), int(py), int(pw), int(ph)});
                }
                // Pieces that do not all fit are none: the picture draws whole.
                if (pieces.size() == (length - 16) / 16 && piecesFit(pieces, int(w), int(h)))
                    header.placement->pieces = std::move(pieces);
            }
        }
        at += 12 + std::size_t(length);
    }
    return header;
}

bool isStartOfFrame(uint8_t marker) {
    // SOF0–SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Steps from marker to marker until a frame header gives the size. Anything but 0xFF where a
// marker should begin ends the attempt.
std::optional<PictureHeader> readJpeg(const uint8_t* b, std::size_t n) {
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t i = 2;
    while (i < n) {
        if (b[i] != 0xFF) return std::nullopt;
        while (i < n && b[i] == 0xFF)
            ++i;  // fill bytes
        if (i >= n) break;
        uint8_t marker = b[i];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            ++i;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame header
        if (i + 2 >= n) break;
        // The length counts its own two bytes, so less than 2 is malformed.
        int length = bigEndian16(b + i + 1);
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            // length (2), precision (1), height (2), width (2)
            if (i + 7 >= n) break;
            // JPEG stores the height before the width, so the later field comes first here.
            return PictureHeader{PictureHeader::Format::Jpeg, bigEndian16(b + i + 6), bigEndian16(b + i + 4),
                                 std::nullopt};
        }
        // From the marker byte to the next 0xFF: a marker at 3 with length 16 leads to 20.
        i += 1 + std::size_t(length);
    }
    return std::nullopt;
}

}  // namespace

// An empty list fits. Comparing x with width - p.width avoids overflow in a sum: a piece 40 wide
// in 100 may start at 60 at most. Overlaps are not checked.
bool piecesFit(const std::vector<PictureRect>& pieces, int width, int height) {
    if (pieces.size() > kMaxPicturePieces) return false;
    for (const PictureRect& p : pieces)
        if (p.x < 0 || p.y < 0 || p.width < 1 || p.height < 1 || p.x > width - p.width ||
            p.y > height - p.height)
            return false;
    return true;
}

// True only when the chunks lead unbroken to IEND; what follows it is ignored. The signature is
// skipped unchecked, so the caller must know it is a PNG. Testing length >= 12 first keeps length
// - 12 from wrapping.
bool hasWholePngChunks(const uint8_t* bytes, std::size_t length) {
    // Each chunk: length (4), type (4), data, CRC (4).
    for (std::size_t at = 8; length >= 12 && at <= length - 12;) {
        uint32_t dataLength = bigEndian32(bytes + at);
        if (dataLength > length - 12 - at) return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
        at += 12 + std::size_t(dataLength);
    }
    return false;
}

// Unlike readPng, goes on past the pixel data. The type is compared before the length is checked,
// so a matching chunk counts even when its data is cut off.
bool hasPngChunk(const uint8_t* bytes, std::size_t length, const char* type) {
    for (std::size_t at = 8; length >= 12 && at <= length - 12;) {
        if (std::memcmp(bytes + at + 4, type, 4) == 0) return true;
        uint32_t dataLength = bigEndian32(bytes + at);
        if (dataLength > length - 12 - at) return false;
        at += 12 + std::size_t(dataLength);
    }
    return false;
}

std::optional<PictureHeader> readPictureHeader(const uint8_t* bytes, std::size_t length) {
    if (!bytes) return std::nullopt;
    if (auto png = readPng(bytes, length)) return png;
    return readJpeg(bytes, length);
}

}  // namespace engine
