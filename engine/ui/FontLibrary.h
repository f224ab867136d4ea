#pragma once
// The fonts text is drawn with: DejaVu Sans first, then a CJK font (WenQuanYi Micro Hei) for the
// glyphs DejaVu lacks, found through fontconfig and opened with SDL_ttf once per size. Fonts stay
// open for the whole process.
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FontLibrary {
public:
    static FontLibrary& instance();

    // The fonts to try for a glyph at a pixel size, best first; empty when no font file was found.
    const std::vector<TTF_Font*>& fontsForSize(int size);
    // The first font of `fonts` that has a glyph for `codepoint`, else the first font (which draws its
    // missing-glyph box).
    static TTF_Font* fontFor(uint32_t codepoint, const std::vector<TTF_Font*>& fonts);
    // The font files found, best first.
    struct FontFile {
        std::string path;
        int index = 0;
    };
    const std::vector<FontFile>& files() const { return files_; }

private:
    FontLibrary();
    std::vector<FontFile> files_;
    std::map<int, std::vector<TTF_Font*>> bySize_;
};

}  // namespace engine
