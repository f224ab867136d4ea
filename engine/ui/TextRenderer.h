#pragma once
// Lays out and rasterises UTF-8 text with the font library: white glyphs whose alpha is their
// coverage, lines centred on the widest. Each glyph comes from the first font that has it, so Latin
// and Chinese mix on one line.
#include <cstddef>
#include <string>

#include "engine/render/Image.h"

namespace engine {

// Breaks lines at '\n' and, when wrapWidth > 0, before words (or single CJK characters) that would
// pass it; a word wider than wrapWidth keeps a line of its own. Empty text gives an empty image.
// Labels may show outside text, so what one lays out is bounded: the first kMaxTextCharacters
// characters, the first kMaxTextLines lines, and a picture no larger than Image::kMaxSide each way;
// the rest is cut, with one log line saying so.
inline constexpr std::size_t kMaxTextCharacters = 2000;
inline constexpr std::size_t kMaxTextLines = 200;
Image renderText(const std::string& utf8, int fontSize, float wrapWidth);

// The text as it is when, wrapped at `width`, it takes at most `maxLines` lines none wider than
// `width`; otherwise its longest start that does with "…" after it. For text from outside whose
// length says nothing about its width (a wide letter, a ligature of a whole phrase).
std::string ellipsizeToFit(const std::string& utf8, int fontSize, float width, std::size_t maxLines);

}  // namespace engine
