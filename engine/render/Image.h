#pragma once
// A decoded picture in memory: 8-bit RGBA, rows top first, straight (not premultiplied) alpha.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/PictureHeader.h"

namespace engine {

class Image {
public:
    // Pictures larger than this on either side are refused before decoding.
    static constexpr int kMaxSide = 4096;

    Image() = default;
    // A transparent picture of the given size.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    std::size_t dataLength() const { return pixels_.size(); }
    std::size_t pitch() const { return std::size_t(width_) * 4; }

    // (x, y) counted from the left and from the top row.
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B c);
    void fill(Color4B c);

    // What a decode may cost. The sides are those of the picture that will be allocated (the whole
    // picture of a trimmed one, not its few stored pixels). Pictures from outside the game never
    // carry the build's placement chunk: a few bytes of it could claim a picture of any size.
    struct DecodeRules {
        int maxSide = kMaxSide;
        bool allowPlacement = true;
    };
    // Rules for pictures from the network.
    static DecodeRules outsideRules(int maxSide) { return {maxSide, false}; }

    // PNG or JPEG bytes; anything else, anything damaged and anything over the rules is refused and
    // leaves `out` untouched. A picture stored trimmed comes out whole, transparent around its pixels.
    static bool decode(const std::vector<uint8_t>& bytes, Image& out);
    static bool decode(const std::vector<uint8_t>& bytes, Image& out, const DecodeRules& rules);
    // The pixels as stored, and for a trimmed picture where they sit in the whole one.
    static bool decodeStored(const std::vector<uint8_t>& bytes, Image& out,
                             std::optional<PicturePlacement>& placement);
    static bool decodeStored(const std::vector<uint8_t>& bytes, Image& out,
                             std::optional<PicturePlacement>& placement, const DecodeRules& rules);
    // A picture found through the resource search paths.
    static bool load(const std::string& resourceName, Image& out);
    // Decodes a file at a path as it is.
    static bool loadFile(const std::string& path, Image& out);
    static bool loadStoredFile(const std::string& path, Image& out,
                               std::optional<PicturePlacement>& placement);

    // The file is encoded whole first and then written atomically (engine/core/AtomicFile.h): false,
    // with nothing left under `path`, when any step fails.
    bool savePng(const std::string& path) const;
    // The file type follows the extension: ".jpg"/".jpeg" write JPEG (without alpha), anything else PNG.
    bool saveToFile(const std::string& path) const;
    // PNG, or JPEG at quality 90, into `out`.
    bool encode(bool jpeg, std::vector<uint8_t>& out) const;

    // A copy no larger than maxSide on either side, keeping the proportions; each pixel is the
    // alpha-weighted mean of the pixels it covers. The picture itself when it already fits.
    Image scaledToFit(int maxSide) const;

    void flipVertical();
    void flipHorizontal();

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
