/*
 * Draws a text centred in a box as filled glyph outlines, with an optional outline and halo, in
 * the bold font family chosen for its language. The font shrinks step by step until the text and
 * its rims fit; the glyphs, the font really used and the fit are then checked, all before anything
 * is painted, so a refused text leaves the picture as it was. Rims and fill share one path on the
 * caller's cairo context and are painted from the widest to the innermost. Colour strings are
 * parsed separately and report failure by returning false, where drawing throws AssetError.
 */
#include "assets/generator/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "assets/generator/Json.h"
#include "assets/generator/Owned.h"

namespace assetgen {

namespace {

using Layout = Owned<PangoLayout, g_object_unref>;
using FontDescription = Owned<PangoFontDescription, pango_font_description_free>;
using FontOptions = Owned<cairo_font_options_t, cairo_font_options_destroy>;
using LayoutIter = Owned<PangoLayoutIter, pango_layout_iter_free>;

// Below this share of the asked size a text is too long for its box: shorten it or widen the box.
constexpr double kSmallestShare = 0.45;

// Keeps what stands before the first "-" or "_", in lower case: "zh-Hans" and "ZH_tw" both give
// "zh". A tag with neither is kept whole.
std::string primaryLanguage(const std::string& tag) {
    std::string primary = tag.substr(0, tag.find_first_of("-_"));
    for (char& c : primary)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return primary;
}

// Every run of the layout is drawn with `family`: anything else means fontconfig fell back because
// the family is not installed.
void requireFamily(PangoLayout* layout, const std::string& family, const std::string& where) {
    LayoutIter iter(pango_layout_get_iter(layout));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        // Pango reports a null run at the end of each line; `continue` still evaluates the loop's
        // condition, so the iterator moves on to the next line.
        if (!run) continue;
        FontDescription used(pango_font_describe(run->item->analysis.font));
        const char* usedFamily = pango_font_description_get_family(used.get());
        if (!usedFamily || g_ascii_strcasecmp(usedFamily, family.c_str()) != 0)
            throw AssetError(where + ": drawn in \"" + (usedFamily ? usedFamily : "?") + "\" instead of \"" +
                             family + "\": that font is not installed (tools/setup-debian.sh installs it)");
    } while (pango_layout_iter_next_run(iter.get()));
}

}  // namespace

// Takes "#rrggbb" or "#rrggbbaa" and scales each channel to 0..1; without the last pair alpha
// stays 255, which is opaque. "#ff8000" gives 1, about 0.502, 0 and alpha 1. `out` is written only
// on success.
bool parseColour(const std::string& text, Colour& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    double channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        std::string pair = text.substr(i + 1, 2);
        char* end = nullptr;
        long value = std::strtol(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) return false;
        channels[i / 2] = double(value);
    }
    out = {channels[0] / 255, channels[1] / 255, channels[2] / 255, channels[3] / 255};
    return true;
}

// Only the primary part of the tag counts, so regional variants share a family. The name must
// match what fontconfig reports, apart from ASCII case, or requireFamily refuses the text.
std::string fontFamilyFor(const std::string& language) {
    std::string primary = primaryLanguage(language);
    if (primary == "zh" || primary == "ja" || primary == "ko") return "WenQuanYi Micro Hei";
    if (primary == "ar") return "Noto Sans Arabic UI";
    if (primary == "th") return "Noto Looped Thai UI";
    // Latin (Vietnamese included) and Cyrillic: round letters a child knows from picture books.
    return "Comfortaa";
}

void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, const TextBox& box,
              const std::string& where) {
    if (text.empty()) throw AssetError(where + ": the text is empty");
    Layout layout(pango_cairo_create_layout(cr));
    PangoContext* context = pango_layout_get_context(layout.get());
    // Unhinted outlines: the same pixels on every machine with the same fonts.
    FontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options.get());
    // The language picks the script's line breaking and, for Han characters, the regional forms.
    pango_context_set_language(context, pango_language_from_string(style.language.c_str()));
    // The layout was created before the options and the language were set on its context, so it
    // has to be told to drop what it worked out from the old ones.
    pango_layout_context_changed(layout.get());

    pango_layout_set_text(layout.get(), text.c_str(), -1);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    // How far the rims reach beyond the glyphs on each side; wrapping and fitting both leave this
    // much room.
    double margin = style.outlineWidth + style.haloWidth;
    if (style.lines > 1) {
        // Pango counts in 1/1024 pixel: a box 200 wide with a margin of 6 wraps at 188 pixels,
        // passed as 192512. Wrapping happens only between words, so a single word that is too long
        // sticks out and is caught by the ink width test below. With one line no width is set and
        // nothing wraps.
        pango_layout_set_width(layout.get(), int((box.width - 2 * margin) * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
    }

    std::string family = fontFamilyFor(style.language);
    FontDescription font(pango_font_description_new());
    pango_font_description_set_family(font.get(), family.c_str());
    pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);

    PangoRectangle ink{}, logical{};
    bool fits = false;
    double smallest = style.minFontSize > 0 ? style.minFontSize : style.fontSize * kSmallestShare;
    // Tries sizes one pixel apart, largest first, and keeps the first that fits. A fontSize of 30
    // without a minimum has a limit of 13.5, so 14 is the last size tried. A minFontSize above
    // fontSize would skip the loop and the text would be refused.
    for (double size = style.fontSize; size >= smallest; size -= 1) {
        pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
        pango_layout_set_font_description(layout.get(), font.get());
        pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
        fits = pango_layout_get_line_count(layout.get()) <= style.lines &&
               ink.width + 2 * margin <= box.width && ink.height + 2 * margin <= box.height;
        if (fits) break;
    }
    // Glyphs and family are checked before the fit is judged: sizes measured in a fallback font
    // say nothing about the intended one, and a "does not fit" message would hide the real cause.
    if (int unknown = pango_layout_get_unknown_glyphs_count(layout.get()); unknown > 0)
        throw AssetError(where + ": " + std::to_string(unknown) +
                         " characters have no glyph in any installed font (they would show as boxes)");
    requireFamily(layout.get(), family, where);
    if (!fits && style.minFontSize > 0)
        throw AssetError(where + ": \"" + text + "\" does not fit its box at its minFontSize " +
                         std::to_string(int(style.minFontSize)) +
                         " or larger: widen the box or shorten the text");
    if (!fits) throw AssetError(where + ": \"" + text + "\" does not fit its box even when shrunk");

    // Centred on its ink, so that words without ascenders or descenders sit in the middle too.
    double x = box.x + (box.width - ink.width) / 2 - ink.x;
    // The ink rarely starts at the layout's origin, so its offset is taken off. Across, with a box
    // at 10 that is 200 wide and ink 150 wide at offset 3, x is 32; the ink then runs from 35 to
    // 185, with 25 free on both sides.
    double y = box.y + (box.height - ink.height) / 2 - ink.y;
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout.get());
    // The default mitred joins would grow spikes at the sharp corners of letters.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A stroke lies half inside the glyph's edge, so it is made twice as wide as the rim that
    // should show. The path is preserved for the next rim and the fill.
    auto rim = [cr](const Colour& c, double width) {
        if (width <= 0) return;
        cairo_set_line_width(cr, 2 * width);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_stroke_preserve(cr);
    };
    // The halo goes first at the full margin and the outline covers its inner part. With an
    // outline of 4 and a halo of 2 the strokes are 12 and 8 wide, leaving a halo of 2 outside the
    // outline.
    rim(style.halo, margin);
    rim(style.outline, style.outlineWidth);
    if (style.letterFills.empty()) {
        cairo_set_source_rgba(cr, style.fill.r, style.fill.g, style.fill.b, style.fill.a);
        cairo_fill(cr);
    } else {
        // Each character's advance box, taller than the text, is filled in its colour.
        Owned<cairo_path_t, cairo_path_destroy> glyphs(cairo_copy_path(cr));
        int letter = 0;
        for (const char* c = text.c_str(); *c; c = g_utf8_next_char(c)) {
            PangoRectangle at{};
            pango_layout_index_to_pos(layout.get(), int(c - text.c_str()), &at);
            // Colours repeat in turn, and spaces use one up too: with three colours the fourth
            // character takes the first again.
            const Colour& f = style.letterFills[letter++ % style.letterFills.size()];
            // A clip can only be narrowed, so each character's clip is undone by the restore;
            // otherwise the next box would be cut against this one.
            cairo_save(cr);
            cairo_new_path(cr);
            // Right-to-left characters have a negative width, with x at their right edge: x 20480
            // and width -10240 give a left edge 10 pixels in and a box 10 wide.
            double left = x + double(std::min(at.x, at.x + at.width)) / PANGO_SCALE;
            cairo_rectangle(cr, left, box.y - box.height, std::abs(double(at.width)) / PANGO_SCALE,
                            3 * box.height);
            cairo_clip(cr);
            // The whole text is filled each time and the clip lets only this character's part
            // through.
            cairo_append_path(cr, glyphs.get());
            cairo_set_source_rgba(cr, f.r, f.g, f.b, f.a);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        // The path is not part of what cairo_save keeps, so it is cleared here rather than left to
        // the caller.
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

}  // namespace assetgen
