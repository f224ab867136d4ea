/*
 * Decodes PNG and JPEG bytes to straight RGBA pixels, edits them in memory and encodes them again.
 * Every decode here checks the header against the rules before SDL_image runs, then holds the
 * decoded surface to that header; decode finally pads a trimmed picture to its whole size. Loading
 * by resource name takes packed pictures from their atlas page and others from their own file.
 * Saving encodes into a memory buffer first, so only finished bytes reach the atomic write.
 */
#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"
#include "engine/core/Resources.h"
#include "engine/render/AtlasIndex.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/PictureReader.h"

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The static makes IMG_Init run once, at the first decode or encode. Its result is not consulted:
// a missing codec shows up later as a null surface or a failed save.
void initDecoders() {
    static const bool ready = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) != 0;
    (void)ready;
}

// A surface over the image's own pixels (SDL only reads them, but its type wants a mutable pointer).
SurfacePtr wrapPixels(const Image& image) {
    // The surface borrows the pixels and does not free them, so the image must outlive it and keep
    // its size meanwhile. RGBA32 means the bytes R, G, B, A in memory order on either endianness.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.data()), image.width(),
                                                         image.height(), 32, int(image.pitch()),
                                                         SDL_PIXELFORMAT_RGBA32));
}

// SDL's writers into a growing buffer, so that a picture reaches its file in one checked write.
struct GrowingBuffer {
    std::vector<uint8_t> bytes;
    // Where the next write lands; a seek may put it past the end, and the write then fills the gap
    // with zeros.
    std::size_t at = 0;
};

GrowingBuffer& bufferOf(SDL_RWops* rw) {
    return *static_cast<GrowingBuffer*>(rw->hidden.unknown.data1);
}

// The callbacks are plain C function pointers and capture nothing, so the buffer travels in the
// stream's hidden data. It must outlive the stream. Null when SDL cannot allocate.
SDL_RWops* writerInto(GrowingBuffer& buffer) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &buffer;
    rw->size = [](SDL_RWops* self) -> Sint64 { return Sint64(bufferOf(self).bytes.size()); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        GrowingBuffer& b = bufferOf(self);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? Sint64(b.at)
                                              : Sint64(b.bytes.size());
        // A target before the start fails and leaves the position alone. With 100 bytes, offset -4
        // from the end gives 96.
        if (base + offset < 0) return -1;
        b.at = std::size_t(base + offset);
        return Sint64(b.at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // Overwrites what lies at the position and grows the buffer for the rest: with 10 bytes and
    // the position at 8, writing 4 replaces two and appends two. SDL expects the number of objects
    // back, not bytes.
    rw->write = [](SDL_RWops* self, const void* from, size_t size, size_t count) -> size_t {
        GrowingBuffer& b = bufferOf(self);
        std::size_t n = size * count;
        if (b.bytes.size() < b.at + n) b.bytes.resize(b.at + n);
        std::copy_n(static_cast<const uint8_t*>(from), n, b.bytes.begin() + long(b.at));
        b.at += n;
        return count;
    };
    // Frees the stream only; the bytes stay in the buffer for encode to take.
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Only the path's letters are lowered, so `ext` must be given in lower case.
bool hasExtension(const std::string& path, const char* ext) {
    std::size_t n = std::char_traits<char>::length(ext);
    if (path.size() < n) return false;
    return std::equal(path.end() - long(n), path.end(), ext,
                      [](char a, char b) { return std::tolower((unsigned char)a) == b; });
}

}  // namespace

// Negative sides count as 0. The product starts as size_t so that it is not computed in int.
Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * height_ * 4, 0) {}

// Outside the picture reads as transparent black, and setPixel ignores such positions, so callers
// need not clip.
Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::fill(Color4B c) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

Image Image::scaledToFit(int maxSide) const {
    if (maxSide <= 0 || (width_ <= maxSide && height_ <= maxSide)) return *this;
    // The longer side sets the factor for both: 400 x 100 with maxSide 200 shrinks by 2 to 200 x
    // 50. The clamp keeps a very thin picture at least one pixel thick: 1000 x 1 with maxSide 100
    // would otherwise round to height 0.
    double shrink = double(std::max(width_, height_)) / maxSide;
    int w = std::clamp(int(std::lround(width_ / shrink)), 1, maxSide);
    int h = std::clamp(int(std::lround(height_ / shrink)), 1, maxSide);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        // The source rows behind output row y. Each box starts where the one before ended, so no
        // row is skipped or counted twice: 5 rows into 2 give rows 0-1 and 2-4.
        int y0 = int(std::int64_t(y) * height_ / h),
            y1 = std::max(y0 + 1, int(std::int64_t(y + 1) * height_ / h));
        for (int x = 0; x < w; ++x) {
            int x0 = int(std::int64_t(x) * width_ / w),
                x1 = std::max(x0 + 1, int(std::int64_t(x + 1) * width_ / w));
            // Colours weighted by their alpha, so transparent pixels lend no colour to the edges.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = pixels_.data() + std::size_t(sy) * pitch() + std::size_t(sx) * 4;
                    r += double(p[0]) * p[3];
                    g += double(p[1]) * p[3];
                    b += double(p[2]) * p[3];
                    a += p[3];
                }
            double count = double(x1 - x0) * (y1 - y0);
            Color4B c{0, 0, 0, 0};
            // Colour is divided by the summed alpha, alpha by the pixel count. Opaque red beside a
            // transparent pixel gives red 255 with alpha 128, not a darkened red. With no alpha at
            // all the division is skipped and the pixel stays transparent.
            if (a > 0)
                c = {uint8_t(std::lround(r / a)), uint8_t(std::lround(g / a)), uint8_t(std::lround(b / a)),
                     uint8_t(std::lround(a / count))};
            out.setPixel(x, y, c);
        }
    }
    return out;
}

bool Image::decode(const std::vector<uint8_t>& bytes, Image& out) {
    return decode(bytes, out, DecodeRules{});
}

bool Image::decodeStored(const std::vector<uint8_t>& bytes, Image& out,
                         std::optional<PicturePlacement>& placement) {
    return decodeStored(bytes, out, placement, DecodeRules{});
}

bool Image::decode(const std::vector<uint8_t>& bytes, Image& out, const DecodeRules& rules) {
    Image stored;
    std::optional<PicturePlacement> placement;
    if (!decodeStored(bytes, stored, placement, rules)) return false;
    if (!placement) {
        out = std::move(stored);
        return true;
    }
    // The new picture starts transparent, and the stored rows are copied to their place in it.
    // They fit because readPng drops a placement that does not hold the stored size. With left 5,
    // top 3 and a whole width of 32, row 0 goes to byte 3 * 128 + 20 = 404.
    Image whole(placement->width, placement->height);
    for (int y = 0; y < stored.height(); ++y)
        std::copy_n(stored.data() + y * stored.pitch(), stored.pitch(),
                    whole.data() + (placement->top + y) * whole.pitch() + std::size_t(placement->left) * 4);
    out = std::move(whole);
    return true;
}

// The checks run from cheap to costly, and both outputs are assigned only at the end, so a refusal
// at any step leaves them as they were.
bool Image::decodeStored(const std::vector<uint8_t>& bytes, Image& out,
                         std::optional<PicturePlacement>& placement, const DecodeRules& rules) {
    auto header = readPictureHeader(bytes.data(), bytes.size());
    if (!header || header->width <= 0 || header->height <= 0) return false;
    // Looks for the chunk itself rather than header->placement, which stays empty when the chunk
    // is malformed or follows the pixels.
    if (!rules.allowPlacement && header->format == PictureHeader::Format::Png &&
        hasPngChunk(bytes.data(), bytes.size(), kPlacementChunk)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "picture refused: it carries a placement chunk");
        return false;
    }
    // The rules can tighten the built-in limit but not raise it.
    const int maxSide = std::min(rules.maxSide, kMaxSide);
    // A trimmed picture is measured by its whole size, which decode will allocate: 10 x 10 stored
    // pixels claiming a whole of 5000 x 20 are refused.
    const int width = header->placement ? header->placement->width : header->width;
    const int height = header->placement ? header->placement->height : header->height;
    if (width > maxSide || height > maxSide) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "picture of %d x %d refused: larger than %d x %d", width,
                    height, maxSide, maxSide);
        return false;
    }
    if (header->format == PictureHeader::Format::Png && !hasWholePngChunks(bytes.data(), bytes.size()))
        return false;
    initDecoders();
    // The stream reads straight from `bytes` without a copy. The loaders leave it open, so it is
    // closed below before the result is tested, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return false;
    // The format's own decoder: the library's general loader would pick one by the content and
    // decode any format it knows (an SVG behind a JPEG's first bytes, say).
    bool png = header->format == PictureHeader::Format::Png;
    SurfacePtr decoded(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!decoded) return false;
    // The decoder reads its own idea of the size; hold it to what the header promised.
    if (decoded->w != header->width || decoded->h != header->height) return false;
    // Palettes go through a converted surface; every other layout straight into the image, so a
    // large picture is never held three times over.
    if (SDL_ISPIXELFORMAT_INDEXED(decoded->format->format)) {
        // SDL_ConvertPixels is given a format but no palette, so indexed colours must be looked up
        // here. The conversion finishes before reset frees the old surface.
        decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!decoded) return false;
    }
    Image image(decoded->w, decoded->h);
    // A surface that needs locking has valid pixels only between lock and unlock, so the failure
    // test waits until after the unlock.
    if (SDL_MUSTLOCK(decoded.get())) SDL_LockSurface(decoded.get());
    bool converted =
        SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels, decoded->pitch,
                          SDL_PIXELFORMAT_RGBA32, image.data(), int(image.pitch())) == 0;
    if (SDL_MUSTLOCK(decoded.get())) SDL_UnlockSurface(decoded.get());
    if (!converted) return false;
    out = std::move(image);
    placement = header->placement;
    return true;
}

bool Image::load(const std::string& resourceName, Image& out) {
    Resources& resources = Resources::instance();
    AtlasIndex& index = AtlasIndex::instance();  // first, so that packed pictures are found
    std::string path = resources.resolve(resourceName);
    // A packed picture has no single file installed, so its pixels must come from the page;
    // reading it as a resource is only for the rest.
    if (!path.empty() && index.find(path)) return PictureReader(resources.getRoot()).read(path, out);
    std::vector<uint8_t> bytes;
    return resources.read(resourceName, bytes) && decode(bytes, out);
}

// Takes the path literally: neither the search paths nor the atlas are consulted.
bool Image::loadFile(const std::string& path, Image& out) {
    std::vector<uint8_t> bytes;
    return readFileBytes(path, bytes) && decode(bytes, out);
}

bool Image::loadStoredFile(const std::string& path, Image& out, std::optional<PicturePlacement>& placement) {
    std::vector<uint8_t> bytes;
    return readFileBytes(path, bytes) && decodeStored(bytes, out, placement);
}

bool Image::encode(bool jpeg, std::vector<uint8_t>& out) const {
    if (empty()) return false;
    initDecoders();
    SurfacePtr surface = wrapPixels(*this);
    GrowingBuffer buffer;
    SDL_RWops* rw = surface ? writerInto(buffer) : nullptr;
    if (!rw) return false;
    // The 1 passes the stream to the save call, which closes it; `rw` must not be used afterwards.
    // `out` is replaced only once there are encoded bytes.
    bool encoded =
        (jpeg ? IMG_SaveJPG_RW(surface.get(), rw, 1, 90) : IMG_SavePNG_RW(surface.get(), rw, 1)) == 0;
    if (!encoded || buffer.bytes.empty()) return false;
    out = std::move(buffer.bytes);
    return true;
}

bool Image::savePng(const std::string& path) const {
    std::vector<uint8_t> bytes;
    return encode(false, bytes) &&
           writeFileAtomically(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool Image::saveToFile(const std::string& path) const {
    // Case does not matter: "Shot.JPG" becomes a JPEG, while "shot" and "shot.bmp" are written as
    // PNG.
    if (!hasExtension(path, ".jpg") && !hasExtension(path, ".jpeg")) return savePng(path);
    std::vector<uint8_t> bytes;
    return encode(true, bytes) &&
           writeFileAtomically(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void Image::flipVertical() {
    std::size_t row = pitch();
    // The rows meet in the middle: of 5, 0 swaps with 4 and 1 with 3, and row 2 stays. An empty
    // picture starts with bottom at -1 and swaps nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(data() + top * row, data() + (top + 1) * row, data() + bottom * row);
}

void Image::flipHorizontal() {
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = data() + y * pitch();
        // Swaps whole four-byte pixels, so the channels keep their order.
        for (int left = 0, right = width_ - 1; left < right; ++left, --right)
            std::swap_ranges(row + left * 4, row + left * 4 + 4, row + right * 4);
    }
}

}  // namespace engine
