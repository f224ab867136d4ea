/*
 * Converts both ways without stopping at bad input: what cannot be decoded becomes U+FFFD and the
 * loop goes on. Towards UTF-16, decodeOne() takes one code point and moves the index, and values
 * from 0x10000 up are split into surrogate pairs. Towards UTF-8, pairs are joined again and
 * appendUtf8() writes one to four bytes.
 */
#include "services/jni/Utf16.h"

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The allowed range of the second byte after a lead byte (the first byte decides it).
bool secondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0 && second <= 0xBF;  // no overlong three-byte forms
        case 0xED:
            return second >= 0x80 && second <= 0x9F;  // no surrogates
        case 0xF0:
            return second >= 0x90 && second <= 0xBF;  // no overlong four-byte forms
        case 0xF4:
            return second >= 0x80 && second <= 0x8F;  // nothing past U+10FFFF
        default:
            return isContinuation(second);
    }
}

// Decodes one code point at `at`, advancing past it (or past the ill-formed part).
char32_t decodeOne(std::string_view text, std::size_t& at) {
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // Length 0 covers stray continuation bytes, 0xC0 and 0xC1 (only overlong forms) and 0xF5
    // upwards (past U+10FFFF).
    int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0) return kReplacement;
    // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so 0xE2 gives 2. The
    // bytes 0x82 and 0xAC then make it 0x82 and 0x20AC.
    char32_t value = lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        if (at >= text.size()) return kReplacement;
        unsigned char next = static_cast<unsigned char>(text[at]);
        // The byte that does not fit is not consumed, so it is read next as a lead: 0xE2 0x41
        // gives U+FFFD and then "A".
        if (i == 1 ? !secondByteFits(lead, next) : !isContinuation(next)) return kReplacement;
        value = (value << 6) | (next & 0x3F);
        ++at;
    }
    return value;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = decodeOne(utf8, at);
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            // U+1F600 leaves 0xF600; its upper bits 0x3D give 0xD83D and its lower ten, 0x200,
            // give 0xDE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char16_t unit = utf16[i];
        if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            // The ++i consumes the low half too, so the loop does not meet it again as an unpaired
            // one.
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[++i]) - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}
