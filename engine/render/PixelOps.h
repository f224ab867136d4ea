/*
 * Multiplies colour by alpha and divides it out again in integer arithmetic, for single colours
 * and for runs of four-byte pixels with alpha last. The round trip is lossy: low alpha keeps few
 * colour levels, and zero alpha keeps none.
 */
#pragma once
// Conversions between straight and premultiplied alpha on RGBA pixels, and the test for opaque ones.
#include <cstddef>
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

// Adding 127 rounds to nearest: 201 at alpha 128 is 100.9 and gives 101, where plain division
// gives 100.
inline uint8_t premultiplyChannel(uint8_t value, uint8_t alpha) {
    return uint8_t((value * alpha + 127) / 255);
}

inline Color4B premultiplied(Color4B c) {
    return {premultiplyChannel(c.r, c.a), premultiplyChannel(c.g, c.a), premultiplyChannel(c.b, c.a), c.a};
}

// dst may equal src.
inline void premultiplyAlpha(const uint8_t* src, uint8_t* dst, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, src += 4, dst += 4) {
        uint8_t a = src[3];
        dst[0] = premultiplyChannel(src[0], a);
        dst[1] = premultiplyChannel(src[1], a);
        dst[2] = premultiplyChannel(src[2], a);
        dst[3] = a;
    }
}

// The AND stays 255 only while each alpha has all its bits set. Zero pixels count as opaque.
inline bool everyAlphaOpaque(const uint8_t* px, std::size_t pixels) {
    uint8_t all = 255;
    for (std::size_t i = 0; i < pixels; ++i)
        all &= px[i * 4 + 3];
    return all == 255;
}

inline void unpremultiplyAlpha(uint8_t* px, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, px += 4) {
        unsigned a = px[3];
        if (a == 255) continue;
        if (a == 0) {
            px[0] = px[1] = px[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Colour may exceed its alpha, as additive drawing can leave it: 60 at alpha 40 works
            // out to 383 and is capped at 255.
            unsigned v = (px[c] * 255u + a / 2) / a;
            px[c] = uint8_t(v > 255 ? 255 : v);
        }
    }
}

}  // namespace engine
