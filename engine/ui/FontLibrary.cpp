/*
 * Finds font files through fontconfig when the single instance is built, then opens them with
 * SDL_ttf the first time a size is asked for. The order of files_ carries over to the list for
 * each size, and fontFor walks that list from the front, so the order decides which font draws a
 * glyph. If a start-up step fails, files_ stays empty, the lists are empty and fontFor returns
 * null.
 */
#include "engine/ui/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// The file fontconfig picks for a family (and language), which may be a substitute when the family
// itself is not installed.
std::optional<FontLibrary::FontFile> matchFont(const char* family, const char* language) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (language) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontLibrary::FontFile> file;
    FcChar8* path = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // Copies the path, because the string belongs to match and goes with it below.
        file = FontLibrary::FontFile{reinterpret_cast<const char*>(path), index};
    }
    FcPatternDestroy(match);
    return file;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
    static FontLibrary* library = new FontLibrary();  // lives for the whole process
    return *library;
}

FontLibrary::FontLibrary() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "SDL_ttf: %s", TTF_GetError());
        return;
    }
    if (!FcInit()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "fontconfig could not start");
        return;
    }
    struct Wanted {
        const char* family;
        const char* language;  // steers fontconfig's substitute when the family is missing
    };
    for (Wanted wanted : {Wanted{"DejaVu Sans", nullptr}, Wanted{"WenQuanYi Micro Hei", "zh-cn"}}) {
        auto file = matchFont(wanted.family, wanted.language);
        if (!file) continue;
        // Both families can resolve to one file when fontconfig substitutes; a second entry would
        // only repeat the same glyph lookups.
        bool known = std::any_of(files_.begin(), files_.end(), [&](const FontFile& f) {
            return f.path == file->path && f.index == file->index;
        });
        if (!known) files_.push_back(*file);
    }
    if (files_.empty()) SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "no font found: text will not show");
}

const std::vector<TTF_Font*>& FontLibrary::fontsForSize(int size) {
    // Sizes out of range share an entry: 0 uses that of 1, 600 that of 512.
    size = std::clamp(size, 1, 512);
    // The entry stays even when fonts fail to open, so a size is tried once. Map nodes do not
    // move, so returned references outlast later insertions.
    auto [it, added] = bySize_.try_emplace(size);
    if (added) {
        for (const FontFile& file : files_) {
            if (TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), size, file.index))
                it->second.push_back(font);
            else
                SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "font %s: %s", file.path.c_str(), TTF_GetError());
        }
    }
    return it->second;
}

TTF_Font* FontLibrary::fontFor(uint32_t codepoint, const std::vector<TTF_Font*>& fonts) {
    if (fonts.empty()) return nullptr;
    for (TTF_Font* font : fonts)
        if (TTF_GlyphIsProvided32(font, codepoint)) return font;
    return fonts.front();
}

}  // namespace engine
