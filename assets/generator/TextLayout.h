#pragma once
// Words drawn into a picture through pango: shaped for their script (Arabic joined and right to left,
// Thai marks stacked, CJK), in the font that the generator gives each language, shrunk until they fit
// their box. A text that any installed font cannot draw, or whose language's font is not installed,
// is an error rather than a picture of boxes or of a stand-in font.
#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

struct Colour {
    double r = 1, g = 1, b = 1, a = 1;
};

// "#rrggbb" or "#rrggbbaa"; nothing for anything else.
bool parseColour(const std::string& text, Colour& out);

struct TextBox {
    double x = 0, y = 0, width = 0, height = 0;  // picture pixels, y down
};

struct TextStyle {
    std::string language;  // a BCP 47 tag: "zh-CN", "ar", "th"…
    double fontSize = 32;  // pixels; the largest size tried
    // Pixels; the smallest size fitting may shrink to, so words a child must read stay legible
    // (0: a share of `fontSize`, which only catches a text far too long for its box).
    double minFontSize = 0;
    int lines = 1;  // at most this many lines
    Colour fill;
    Colour outline;
    double outlineWidth = 0;          // pixels outside the glyphs
    Colour halo;                      // a second rim outside the outline (a sticker's dark edge)
    double haloWidth = 0;             // pixels outside the outline
    std::vector<Colour> letterFills;  // when given, each character's fill in turn instead of `fill`
};

// The font family that draws a language's script.
std::string fontFamilyFor(const std::string& language);

// Draws `text` centred in `box`; `where` names the text in errors.
void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, const TextBox& box,
              const std::string& where);

}  // namespace assetgen
