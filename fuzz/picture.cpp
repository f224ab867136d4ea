// Picture bytes (PNG, JPEG or anything else): the header reader and the decoder, whose size cap must
// hold for every picture it accepts.
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto header = engine::readPictureHeader(data, size);
    std::vector<uint8_t> bytes(data, data + size);
    engine::Image image;
    bool decoded = engine::Image::decode(bytes, image);
    if (decoded) {
        if (image.width() <= 0 || image.height() <= 0 || image.width() > engine::Image::kMaxSide ||
            image.height() > engine::Image::kMaxSide ||
            image.dataLength() != image.pitch() * std::size_t(image.height()))
            __builtin_trap();
        // The size a caller checks before decoding is the size it gets.
        if (!header || header->width != image.width() || header->height != image.height()) __builtin_trap();
    } else if (!image.empty()) {
        __builtin_trap();  // a refused picture leaves the output untouched
    }
    return 0;
}
