/*
 * Crops a drawn picture to the pixels that show, encodes it as PNG and puts a chunk into the bytes
 * that records where the crop belongs; the reverse path finds that chunk and paints the crop back
 * onto a full-size canvas. The writer and the reader must agree on the chunk's layout: four
 * placement words, then four for each piece. Piece coordinates count from the corner of the stored
 * crop, not of the whole picture. A picture without the chunk is taken to be whole already.
 */
#include "assets/generator/TrimmedPicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "assets/generator/Files.h"
#include "assets/generator/Json.h"

namespace assetgen {

namespace {

using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;
// The lower-case first letter marks the chunk as ancillary in PNG's naming scheme, so decoders
// that don't know it skip it and still read the picture.
constexpr char kChunk[5] = "plCe";
constexpr std::size_t kSignatureAndHeader = 8 + 4 + 4 + 13 + 4;  // signature, then IHDR

// The checksum PNG requires at the end of each chunk. The table holds the result of eight
// single-bit steps for each byte value and is built once, on the first call.
uint32_t crc32(const unsigned char* data, std::size_t length) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < length; ++i)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Highest byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void appendWord(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

// Reads what appendWord writes; the caller makes sure four bytes remain from `at`. Without the
// unsigned cast a byte of 0x80 or more could be sign-extended and overwrite the higher bytes
// already gathered.
uint32_t wordAt(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Cairo hands over the PNG in successive stretches, so each call must append to the string and not
// replace it.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string encode(cairo_surface_t* surface, const std::string& what) {
    std::string png;
    if (cairo_surface_write_to_png_stream(surface, appendToString, &png) != CAIRO_STATUS_SUCCESS)
        throw AssetError(what + ": PNG encoding failed");
    return png;
}

struct Bounds {
    int left, top, right, bottom;  // right and bottom past the last pixel
    long long visible = 0;         // pixels with any alpha
};

// ARGB32 holds alpha in the top byte of each native 32-bit pixel.
Bounds visibleBounds(cairo_surface_t* surface) {
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The edges start inside out, so the first visible pixel sets all four of them.
    Bounds b{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                ++b.visible;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x + 1);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y + 1);
            }
    }
    // A PNG can't have zero width or height, so an empty picture keeps its top left pixel;
    // `visible` stays 0, which also tells the caller to add no margin.
    if (b.visible == 0) b = {0, 0, std::min(w, 1), std::min(h, 1), 0};  // one transparent pixel
    return b;
}

// Which stored pixels (the rectangle b of the surface) show.
std::vector<uint8_t> shownPixels(cairo_surface_t* surface, const Bounds& b) {
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> shows;
    // One entry per stored pixel, row by row from the crop's corner, so the index is y * width + x
    // within the crop.
    shows.reserve(std::size_t(b.right - b.left) * std::size_t(b.bottom - b.top));
    for (int y = b.top; y < b.bottom; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
        for (int x = b.left; x < b.right; ++x)
            shows.push_back(row[x] >> 24 ? 1 : 0);
    }
    return shows;
}

}  // namespace

std::string trimmedPngBytes(cairo_surface_t* surface, const std::string& what) {
    // Pixels are read straight from memory below, so cairo must first finish any drawing still
    // pending.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    Bounds b = visibleBounds(surface);
    // Clamped to the canvas: pixels showing in columns 10 to 19 of a picture 100 wide give left 9
    // and right 21, so 12 columns are stored, while a picture that touches an edge gets no margin
    // there.
    if (b.visible > 0) {  // a transparent pixel around what shows
        b.left = std::max(b.left - 1, 0);
        b.top = std::max(b.top - 1, 0);
        b.right = std::min(b.right + 1, w);
        b.bottom = std::min(b.bottom + 1, h);
    }
    const int tw = b.right - b.left, th = b.bottom - b.top;
    const std::vector<PieceRect> pieces = splitIntoPieces(shownPixels(surface, b), tw, th);
    long long drawn = (long long)tw * th;
    // With pieces, only their areas count as drawn; otherwise the whole crop does.
    if (!pieces.empty()) {
        drawn = 0;
        for (const PieceRect& p : pieces)
            drawn += (long long)p.width * p.height;
    }
    if (drawn >= kWorthReporting && double(b.visible) < kMostlyTransparent * double(drawn))
        std::fprintf(stderr,
                     "note: %s is mostly transparent: %.1f %% of the %lld pixels it draws show (%s%d x %d "
                     "stored; %.1f %% of its %d x %d)\n",
                     what.c_str(), 100.0 * double(b.visible) / double(drawn), drawn,
                     pieces.empty() ? "" : (std::to_string(pieces.size()) + " pieces of its ").c_str(), tw,
                     th, 100.0 * double(b.visible) / (double(w) * h), w, h);
    // Needs no chunk, since there is neither an offset nor a piece to record.
    if (b.left == 0 && b.top == 0 && b.right == w && b.bottom == h && pieces.empty())
        return encode(surface, what);

    std::string png;
    // Reached at full size only when there are pieces, so the surface can be encoded without a
    // copy and just gains the chunk.
    if (tw == w && th == h) {
        png = encode(surface, what);
    } else {
        Surface part(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th));
        const int from = cairo_image_surface_get_stride(surface),
                  to = cairo_image_surface_get_stride(part.get());
        const unsigned char* src = cairo_image_surface_get_data(surface);
        unsigned char* dst = cairo_image_surface_get_data(part.get());
        // Copied row by row because the two surfaces may pad their rows differently; each pixel
        // takes 4 bytes.
        for (int y = 0; y < th; ++y)
            std::memcpy(dst + std::size_t(y) * to,
                        src + std::size_t(y + b.top) * from + std::size_t(b.left) * 4, std::size_t(tw) * 4);
        // Cairo has to be told that the pixels were changed behind its back before it uses the
        // surface again.
        cairo_surface_mark_dirty(part.get());
        png = encode(part.get(), what);
    }

    std::string chunk;
    // The length field counts the data alone, not the length, type or checksum: three pieces give
    // 16 + 48 = 64.
    appendWord(chunk, uint32_t(16 + 16 * pieces.size()));
    chunk += kChunk;
    for (int value : {w, h, b.left, b.top})
        appendWord(chunk, uint32_t(value));
    for (const PieceRect& p : pieces)
        for (int value : {p.x, p.y, p.width, p.height})
            appendWord(chunk, uint32_t(value));
    // The checksum covers the type and the data but not the length, hence the 4 bytes skipped at
    // the front.
    appendWord(chunk, crc32(reinterpret_cast<const unsigned char*>(chunk.data()) + 4, chunk.size() - 4));
    // IHDR must stay the first chunk, so this one goes directly behind it, ahead of the pixel
    // data.
    png.insert(kSignatureAndHeader, chunk);
    return png;
}

std::optional<Placement> pngPlacement(const std::string& png) {
    // Starts past the 8-byte signature. Each chunk takes 12 bytes besides its data, so this
    // condition also keeps the subtraction below from wrapping round; a length that runs past the
    // end stops the search.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = wordAt(png, at);
        if (length > png.size() - at - 12) break;
        const std::string type = png.substr(at + 4, 4);
        // The chunk is written before the pixels, so there's no need to look further.
        if (type == "IDAT") break;
        // A length of 16 means no pieces, 64 means three; any other multiple of 16 works alike,
        // and a chunk of another length is passed over.
        if (type == kChunk && length >= 16 && length % 16 == 0) {
            Placement placement{int(wordAt(png, at + 8)), int(wordAt(png, at + 12)),
                                int(wordAt(png, at + 16)), int(wordAt(png, at + 20))};
            for (std::size_t piece = at + 24; piece < at + 8 + length; piece += 16)
                placement.pieces.push_back({int(wordAt(png, piece)), int(wordAt(png, piece + 4)),
                                            int(wordAt(png, piece + 8)), int(wordAt(png, piece + 12))});
            return placement;
        }
        at += 12 + length;
    }
    return std::nullopt;
}

Owned<cairo_surface_t, cairo_surface_destroy> loadWholePicture(const std::string& path) {
    Surface stored(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(stored.get()) != CAIRO_STATUS_SUCCESS)
        throw AssetError(path + ": not a readable PNG");
    // The file is read a second time because the decoded surface doesn't give access to the
    // private chunk.
    auto placement = pngPlacement(readFile(path));
    if (!placement) return stored;
    // A new ARGB32 surface starts fully transparent, so what lies outside the crop stays empty.
    // The pieces are not needed here: the stored rectangle is painted in one go.
    Surface whole(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, placement->width, placement->height));
    cairo_t* cr = cairo_create(whole.get());
    cairo_set_source_surface(cr, stored.get(), placement->left, placement->top);
    cairo_paint(cr);
    cairo_destroy(cr);
    return whole;
}

}  // namespace assetgen
