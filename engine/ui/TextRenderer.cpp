/*
 * Turns UTF-8 text into a picture whose alpha holds the glyphs. The text is decoded to codepoints,
 * split at newlines, wrapped into lines, and each line is split into runs of one font, since
 * SDL_ttf measures and draws with a single font at a time. All lines are laid out before the image
 * is made, because its size and the centring depend on the widest line and the total height.
 * ellipsizeToFit uses the same decoding and wrapping to search for a start that fits, but draws
 * nothing. The fonts come from FontLibrary, and the helpers count on a non-empty list, which both
 * public functions check first.
 */
#include "engine/ui/TextRenderer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/FontLibrary.h"

namespace engine {

namespace {

using Codepoints = std::vector<uint32_t>;
using Fonts = std::vector<TTF_Font*>;

// Malformed sequences become U+FFFD, one per bad byte.
Codepoints decodeUtf8(const std::string& text) {
    static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};  // below these a sequence is overlong
    Codepoints out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = c;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        }
        // A stray continuation byte has extra 0 and is not ASCII, so it fails here. The length
        // test must come before the loop, which reads up to extra bytes ahead.
        bool valid = (c < 0x80 || extra > 0) && i + extra < n;
        for (int k = 1; valid && k <= extra; ++k) {
            valid = (s[i + k] & 0xC0) == 0x80;
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 decodes to
        // 0, below the 0x80 that two bytes must reach, so it gives two U+FFFD, one for each byte.
        valid = valid && cp >= kSmallest[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : 0xFFFD);
        // A bad sequence moves on by one byte only, so the characters after it survive: E4 41 42
        // gives U+FFFD, A, B.
        i += valid ? std::size_t(extra) + 1 : 1;
    }
    return out;
}

// Does not check its input: decodeUtf8 has already replaced surrogates and values that are too
// large. U+4E2D becomes E4 B8 AD.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Scripts written without spaces: a line may break before and after any of their characters.
bool breaksAnywhere(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
           (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// A stretch of text drawn with one font.
struct Run {
    TTF_Font* font;
    std::string utf8;
};

std::vector<Run> splitIntoRuns(const Codepoints& text, const Fonts& fonts) {
    std::vector<Run> runs;
    for (uint32_t cp : text) {
        TTF_Font* font = FontLibrary::fontFor(cp, fonts);
        if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
        appendUtf8(runs.back().utf8, cp);
    }
    return runs;
}

int runWidth(const Run& run) {
    int w = 0, h = 0;
    // A run that cannot be measured counts as 0 wide.
    return TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) == 0 ? w : 0;
}

int textWidth(const Codepoints& text, const Fonts& fonts) {
    int width = 0;
    for (const Run& run : splitIntoRuns(text, fonts))
        width += runWidth(run);
    return width;
}

// Words, runs of spaces, and single characters of scripts without spaces: the units lines break between.
std::vector<Codepoints> splitIntoPieces(const Codepoints& paragraph) {
    std::vector<Codepoints> pieces;
    auto kind = [](uint32_t cp) { return cp == ' ' ? 0 : breaksAnywhere(cp) ? 1 : 2; };
    for (uint32_t cp : paragraph) {
        // Kind 1 never joins, so each such character is a piece of its own, while spaces and other
        // characters gather with their like. No piece is ever empty, which lets breakParagraph
        // read its front().
        bool joins = !pieces.empty() && kind(cp) != 1 && kind(pieces.back().back()) == kind(cp);
        if (!joins) pieces.emplace_back();
        pieces.back().push_back(cp);
    }
    return pieces;
}

void trimTrailingSpaces(Codepoints& line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
}

// Fills lines greedily, piece by piece. An empty paragraph still gives one empty line, so blank
// lines keep their height. Without a wrap width the paragraph comes back as it is, trailing spaces
// included.
std::vector<Codepoints> breakParagraph(const Codepoints& paragraph, const Fonts& fonts, float wrapWidth) {
    if (wrapWidth <= 0) return {paragraph};
    std::vector<Codepoints> lines(1);
    int width = 0;
    for (const Codepoints& piece : splitIntoPieces(paragraph)) {
        bool space = piece.front() == ' ';
        int pieceWidth = textWidth(piece, fonts);
        Codepoints& line = lines.back();
        Codepoints trimmed = line;
        trimTrailingSpaces(trimmed);
        // Spaces never start a new line themselves, but they count in the width before the next
        // word. At wrap width 100, a word of 60, a space of 10 and a word of 40 make 110, so the
        // second word moves down and the first line loses its space.
        if (!space && !trimmed.empty() && width + pieceWidth > wrapWidth) {
            line = std::move(trimmed);
            // This may move the vector's storage and leave `line` dangling, so the trimmed text is
            // stored before it and lines.back() is used after it.
            lines.emplace_back();
            width = 0;
        }
        // The first line starts empty as well, so a wrapped paragraph also loses its leading
        // spaces.
        if (space && lines.back().empty()) continue;  // no line starts with spaces it was broken at
        lines.back().insert(lines.back().end(), piece.begin(), piece.end());
        width += pieceWidth;
    }
    trimTrailingSpaces(lines.back());
    return lines;
}

struct LaidOutLine {
    std::vector<Run> runs;
    int width = 0, height = 0, ascent = 0;
};

LaidOutLine layOut(const Codepoints& line, const Fonts& fonts) {
    LaidOutLine out;
    out.runs = splitIntoRuns(line, fonts);
    std::vector<TTF_Font*> used;
    for (const Run& run : out.runs)
        used.push_back(run.font);
    // An empty line has no runs and takes its height from the first font.
    if (used.empty()) used.push_back(fonts.front());
    for (TTF_Font* font : used) {
        out.height = std::max(out.height, TTF_FontLineSkip(font));
        out.ascent = std::max(out.ascent, TTF_FontAscent(font));
    }
    for (const Run& run : out.runs)
        out.width += runWidth(run);
    return out;
}

// Adds a run's coverage into the picture at (x, y), its top-left corner.
void stampRun(const Run& run, Image& image, int x, int y) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> glyphs(
        TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255}), SDL_FreeSurface);
    if (!glyphs) return;
    // In this format the bytes lie as R, G, B, A on every platform, so the alpha is byte 3 of each
    // pixel.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
        SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) return;
    for (int row = 0; row < rgba->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= image.height()) continue;
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + std::size_t(row) * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= image.width()) continue;
            uint8_t* dst = image.data() + std::size_t(ty) * image.pitch() + std::size_t(tx) * 4;
            // Keeps the stronger coverage, so that a run overlapping its neighbour does not erase
            // it. The colour bytes are left as renderText filled them.
            dst[3] = std::max(dst[3], src[col * 4 + 3]);
        }
    }
}

// The codepoints of well-formed UTF-8 that fit before its `count`th character.
std::string firstCharacters(const std::string& utf8, int count) {
    std::size_t end = 0;
    // Counts the bytes that begin a character and stops at the one after the last wanted. For
    // "a中b" and count 2 it stops at b, with end at 4.
    for (int seen = 0; end < utf8.size(); ++end)
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && seen++ == count) break;
    return utf8.substr(0, end);
}

void dropLastCharacter(std::string& utf8) {
    while (!utf8.empty() && (static_cast<unsigned char>(utf8.back()) & 0xC0) == 0x80)
        utf8.pop_back();
    if (!utf8.empty()) utf8.pop_back();
}

// Cuts what passes `maxWidth` off the end of a line; true when anything was cut.
bool fitWidth(LaidOutLine& line, int maxWidth) {
    // Whole runs are kept while they fit, the first that does not is shortened, and the rest are
    // dropped. Height and ascent stay as laid out, even if the tallest run goes.
    if (line.width <= maxWidth) return false;
    int x = 0;
    std::size_t kept = 0;
    for (; kept < line.runs.size(); ++kept) {
        Run& run = line.runs[kept];
        int width = runWidth(run);
        if (x + width <= maxWidth) {
            x += width;
            continue;
        }
        int extent = 0, count = 0;
        // If measuring fails, count stays 0 and the run is dropped whole.
        TTF_MeasureUTF8(run.font, run.utf8.c_str(), maxWidth - x, &extent, &count);
        run.utf8 = firstCharacters(run.utf8, count);
        while (!run.utf8.empty() && x + runWidth(run) > maxWidth)  // kerning may differ once cut
            dropLastCharacter(run.utf8);
        if (!run.utf8.empty()) {
            x += runWidth(run);
            ++kept;
        }
        break;
    }
    line.runs.resize(kept);
    line.width = x;
    return true;
}

// Whether the text, wrapped at `width`, takes at most `maxLines` lines and none is wider.
bool fitsArea(const Codepoints& text, const Fonts& fonts, float width, std::size_t maxLines) {
    std::vector<Codepoints> lines = breakParagraph(text, fonts, width);
    if (lines.size() > maxLines) return false;
    // breakParagraph lets a word wider than the limit stand alone on a line, so the number of
    // lines does not prove the fit.
    for (const Codepoints& line : lines)
        if (textWidth(line, fonts) > width) return false;
    return true;
}

std::string encodeUtf8(const Codepoints& text) {
    std::string out;
    for (uint32_t cp : text)
        appendUtf8(out, cp);
    return out;
}

}  // namespace

std::string ellipsizeToFit(const std::string& utf8, int fontSize, float width, std::size_t maxLines) {
    const Fonts& fonts = FontLibrary::instance().fontsForSize(fontSize);
    if (fonts.empty() || width <= 0 || utf8.empty()) return utf8;
    Codepoints text = decodeUtf8(utf8);
    // A text over the character limit always ends in the ellipsis, even if its shortened start
    // would fit.
    bool whole = text.size() <= kMaxTextCharacters;
    if (!whole) text.resize(kMaxTextCharacters);
    if (whole && fitsArea(text, fonts, width, maxLines)) return utf8;
    // The longest start that fits with the ellipsis after it.
    const uint32_t kEllipsis = 0x2026;
    auto cut = [&](std::size_t count) {
        Codepoints start(text.begin(), text.begin() + std::ptrdiff_t(count));
        trimTrailingSpaces(start);
        start.push_back(kEllipsis);
        return start;
    };
    // At least one character gives way to the ellipsis, so the result stays within
    // kMaxTextCharacters. A start of length 0 is never tested: when nothing fits, the ellipsis
    // alone is returned.
    std::size_t low = 0, high = text.size() - 1;
    while (low < high) {
        // Rounded up so that the range shrinks: with low 3 and high 4, rounding down would try 3
        // again and again.
        std::size_t middle = (low + high + 1) / 2;
        if (fitsArea(cut(middle), fonts, width, maxLines))
            low = middle;
        else
            high = middle - 1;
    }
    return encodeUtf8(cut(low));
}

Image renderText(const std::string& utf8, int fontSize, float wrapWidth) {
    if (utf8.empty()) return {};
    const Fonts& fonts = FontLibrary::instance().fontsForSize(fontSize);
    if (fonts.empty()) return {};

    Codepoints text = decodeUtf8(utf8);
    std::vector<std::string> cuts;
    if (text.size() > kMaxTextCharacters) {
        text.resize(kMaxTextCharacters);
        cuts.push_back("characters");
    }
    // Closes the last paragraph, so the loop needs no extra step after it. It is added after the
    // cut to the limit, which would otherwise drop it.
    text.push_back('\n');

    std::vector<LaidOutLine> lines;
    int width = 0, height = 0;
    bool cutLines = false, cutWidth = false;
    Codepoints paragraph;
    for (uint32_t cp : text) {
        if (cp != '\n') {
            paragraph.push_back(cp);
            continue;
        }
        for (const Codepoints& line : breakParagraph(paragraph, fonts, wrapWidth)) {
            LaidOutLine laidOut = layOut(line, fonts);
            // Tested before the line is added, so the picture's height never passes kMaxSide.
            if (lines.size() == kMaxTextLines || height + laidOut.height > Image::kMaxSide) {
                cutLines = true;
                break;
            }
            cutWidth |= fitWidth(laidOut, Image::kMaxSide);
            width = std::max(width, laidOut.width);
            height += laidOut.height;
            lines.push_back(std::move(laidOut));
        }
        if (cutLines) break;
        paragraph.clear();
    }
    if (cutLines) cuts.push_back("lines");
    if (cutWidth) cuts.push_back("width");
    if (!cuts.empty()) {
        std::string what;
        for (const std::string& cut : cuts)
            what += (what.empty() ? "" : ", ") + cut;
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                    "a text of %zu bytes at size %d was cut to fit a label (too many %s)", utf8.size(),
                    fontSize, what.c_str());
    }
    // Text of nothing but newlines has height but no width, and gives an empty image.
    if (width <= 0 || height <= 0) return {};

    Image image(width, height);
    // stampRun writes only alpha, so the white of the glyphs is laid down here, fully transparent.
    image.fill({255, 255, 255, 0});
    int top = 0;
    for (const LaidOutLine& line : lines) {
        // An odd pixel goes to the right: a line of 60 in a width of 101 starts at 20.
        int x = (width - line.width) / 2;
        for (const Run& run : line.runs) {
            // Puts all fonts of a line on one baseline: with a line ascent of 20, a font of ascent
            // 15 starts 5 pixels lower.
            stampRun(run, image, x, top + line.ascent - TTF_FontAscent(run.font));
            x += runWidth(run);
        }
        top += line.height;
    }
    return image;
}

}  // namespace engine
