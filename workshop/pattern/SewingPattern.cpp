/*
 * Draws a toy's sewing pattern as a PDF at true size: a cover, the pieces with their seam
 * allowance, and a last page with the dressed toy. writeSewingPattern loads the toy, has layOut
 * place the pieces on pages, then lets one Painter draw page after page into a Cairo surface that
 * streams to an atomic writer, committed last. Drawing is in millimetres with y down, scaled to
 * points once. cutBox and onPage tie layout and drawing together: both measure a piece by the same
 * padded box.
 */
#include "workshop/pattern/SewingPattern.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numeric>

#include "engine/core/AtomicFile.h"
#include "engine/render/PictureReader.h"
#include "styling/SaveFaceView.h"
#include "workshop/pattern/PatternWords.h"

namespace pattern {

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 10 mm are about 28.35 points.
constexpr double kPointsPerMm = 72 / 25.4;
// All in millimetres. Pieces start 10 + 14 = 24 mm below the top edge; kPad is the space cutBox
// leaves around the cutting line.
constexpr double kMargin = 10, kHeader = 14, kPad = 3;
constexpr double kTileLabel = 6;  // under a tile: which tile of the piece it is

// The tag must be that of one of the toy's pieces. The reference points into `toy` and lives as
// long as it does.
const PatternPiece& pieceOf(const PatternToy& toy, int tag) {
    return *std::find_if(toy.pieces.begin(), toy.pieces.end(),
                         [&](const PatternPiece& p) { return p.tag == tag; });
}

// Colours count from 1 and are clamped to the piece's list: with five shades, 0 gives the first
// and 9 the fifth. The list must hold at least one shade.
const std::pair<std::string, std::string>& shadeOf(const PatternPiece& piece, int colour) {
    return piece.shades[std::size_t(std::clamp(colour, 1, int(piece.shades.size())) - 1)];
}

// Takes "#rrggbb"; text of another length or without the # gives the grey #555555. "#ff8000"
// becomes 1, 0.502 and 0.
void colour(cairo_t* cr, const std::string& hex, double alpha = 1) {
    unsigned r = 0x55, g = 0x55, b = 0x55;
    if (hex.size() == 7 && hex[0] == '#') std::sscanf(hex.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
    cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, alpha);
}

// Replaces the current path with the closed outline and leaves filling, stroking or clipping to
// the caller.
void path(cairo_t* cr, const Outline& outline) {
    cairo_new_path(cr);
    for (std::size_t i = 0; i < outline.size(); ++i)
        (i ? cairo_line_to : cairo_move_to)(cr, outline[i].x, outline[i].y);
    cairo_close_path(cr);
}

// The dash stays on the context after the stroke, so callers clear it with an empty dash before
// they draw solid lines.
void dashed(cairo_t* cr, double on, double off) {
    const double dash[] = {on, off};
    cairo_set_dash(cr, dash, 2, 0);
}

// Words at (x, y) millimetres, `size` points tall, from x or centred on it, wrapped at `wrap` mm;
// returns their height in millimetres.
double words(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold = false,
             bool centred = false, double wrap = 0) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Undoes the page's millimetre scale so that Pango lays the text out in points. The layout is
    // created after this because it takes up the context's transformation at that moment.
    cairo_scale(cr, 1 / kPointsPerMm, 1 / kPointsPerMm);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "Sans Bold" : "Sans");
    pango_font_description_set_size(font, int(size * PANGO_SCALE));
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    if (wrap > 0) pango_layout_set_width(layout, int(wrap * kPointsPerMm * PANGO_SCALE));
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    // Only the start is moved, by half the measured width, so `x` becomes the middle of the text.
    if (centred) cairo_translate(cr, -double(w) / PANGO_SCALE / 2, 0);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_restore(cr);
    // Pango's units become points, then millimetres: a text 14.17 points high returns 5. Callers
    // add this to their y to place what comes below.
    return double(h) / PANGO_SCALE / kPointsPerMm;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The picture at its whole size, from its atlas page or its own file, as the game reads it.
Surface png(engine::PictureReader& pictures, const std::string& assets, const std::string& name) {
    engine::Image picture;
    if (!pictures.read(assets + "/" + name, picture)) return {nullptr, cairo_surface_destroy};
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width(), picture.height()),
                  cairo_surface_destroy);
    // A surface in error has no pixel rows to write to, so it is treated like a picture that could
    // not be read.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return {nullptr, cairo_surface_destroy};
    // Cairo keeps premultiplied native-endian words.
    cairo_surface_flush(image.get());
    unsigned char* rows = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < picture.height(); ++y) {
        // Rows are found by Cairo's stride, which may be longer than four bytes per pixel.
        auto* row = reinterpret_cast<uint32_t*>(rows + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < picture.width(); ++x) {
            const engine::Color4B c = picture.pixel(x, y);
            // Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 gives 25727
            // / 255 = 100.
            auto pre = [&](uint8_t v) { return uint32_t((v * c.a + 127) / 255); };
            row[x] = uint32_t(c.a) << 24 | pre(c.r) << 16 | pre(c.g) << 8 | pre(c.b);
        }
    }
    // Cairo must be told that the pixels were changed behind its back, as it was asked to flush
    // before.
    cairo_surface_mark_dirty(image.get());
    return image;
}

// Tests nine points of the box: its corners, the middles of its sides and its centre.
bool inside(const Outline& outline, const Rect& r) {
    for (double fx : {0.0, 0.5, 1.0})
        for (double fy : {0.0, 0.5, 1.0})
            if (!contains(outline, {r.left + fx * r.width(), r.top + fy * r.height()})) return false;
    return true;
}

// Boxes that only share an edge do not overlap, as the comparisons are strict.
bool overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Where a `width` × `height` label fits inside the stitching line clear of `avoid`, nearest to the
// point at fractions (fx, fy) of the piece's box; that point itself when nowhere is free.
Rect labelSpot(const Outline& stitch, double width, double height, double fx, double fy,
               const std::vector<Rect>& avoid) {
    Rect r = boundsOf(stitch);
    // The wanted point is the label's centre, so half its size is taken off: a label 20 wide at fx
    // 0.5 in a box 100 wide starts 40 from the left.
    Point want{r.left + r.width() * fx - width / 2, r.top + r.height() * fy - height / 2};
    Rect best{want.x, want.y, want.x + width, want.y + height};
    double bestDistance = 1e9;
    for (double y = r.top; y + height <= r.bottom; y += 1)
        for (double x = r.left; x + width <= r.right; x += 1) {
            Rect spot{x, y, x + width, y + height};
            double d = std::hypot(x - want.x, y - want.y);
            // The distance comes first because it is cheap and spares the outline tests for spots
            // that cannot win. With >=, the first of two equally near spots is kept.
            if (d >= bestDistance || !inside(stitch, spot) ||
                std::any_of(avoid.begin(), avoid.end(), [&](const Rect& a) { return overlaps(a, spot); }))
                continue;
            best = spot;
            bestDistance = d;
        }
    return best;
}

// The longest up-and-down run inside the stitching line clear of `avoid`: x, top and bottom.
Rect grainRun(const Outline& stitch, const std::vector<Rect>& avoid) {
    // `best` starts as a run of no height at the top middle, which is what comes back when no
    // strip is free.
    Rect r = boundsOf(stitch), best{r.left + r.width() / 2, r.top, r.left + r.width() / 2, r.top};
    for (double x = r.left + 3; x < r.right - 3; x += 1) {
        double start = -1;
        // Going one step past the bottom guarantees a row that is not free, which closes a run
        // still open at the lower edge.
        for (double y = r.top; y <= r.bottom + 1; y += 1) {
            // The line needs 3 mm free on each side, so that the arrow heads, 2 mm to a side, stay
            // within the piece and off the label.
            Rect strip{x - 3, y, x + 3, y + 1};
            bool free =
                y <= r.bottom && contains(stitch, {x - 3, y}) && contains(stitch, {x + 3, y}) &&
                std::none_of(avoid.begin(), avoid.end(), [&](const Rect& a) { return overlaps(a, strip); });
            if (free && start < 0) start = y;
            if (!free && start >= 0) {
                // Only a longer run replaces the best, so of equal runs the leftmost and topmost
                // stays.
                if (y - start > best.height()) best = {x, start, x, y};
                start = -1;
            }
        }
    }
    return best;
}

// The tip is at (x, y) and the barbs lie `dy` before it: 2.5 puts them above, so the arrow points
// down, and -2.5 makes it point up.
void arrowHead(cairo_t* cr, double x, double y, double dy) {
    cairo_move_to(cr, x - 2, y - dy);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + 2, y - dy);
    cairo_stroke(cr);
}

// Holds one drawing job's context and references to its data, all of which must outlive it.
// Methods draw at the context's current transformation: page millimetres for the cover and
// headers, the toy's own millimetres inside piece().
struct Painter {
    cairo_t* cr;
    const PatternToy& toy;
    const ToyChoices& choices;
    const PatternWords& w;
    const std::string& assets;
    const PatternLayout& layout;
    // Built from `assets`, so it has to stay declared after that member. One reader serves the
    // whole job.
    engine::PictureReader pictures{assets};  // the pieces' pictures share pages

    std::string picture(const std::string& part, int number) const {
        return SaveFaceView::getDollPicture(part, choices.animal, number);
    }

    // A picture on the body's canvas, drawn over the toy's millimetres (one canvas pixel per toy unit).
    void bodyPicture(const std::string& name, double alpha = 1) {
        Surface image = png(pictures, assets, name);
        if (!image) return;
        cairo_save(cr);
        // The canvas begins `bodyPad` outside the toy's box, so its corner goes to (-bodyPad,
        // -bodyPad). With a pad of 10 mm, pixel 20 lands at 20 × 0.5 - 10 = 0, the box's edge.
        cairo_translate(cr, -toy.bodyPad, -toy.bodyPad);
        cairo_scale(cr, kMillimetresPerUnit, kMillimetresPerUnit);
        cairo_set_source_surface(cr, image.get(), 0, 0);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // The toy as the child dressed it, its layers in the dress-up screen's order.
    void dressedToy() {
        // Later pictures cover earlier ones, so the order of these calls is the order of the
        // layers. A choice of 0 means the layer is not worn, and a picture that cannot be read is
        // left out without stopping the rest.
        bodyPicture(picture("yanse", choices.colour));
        if (choices.fabricPattern > 0)
            bodyPicture(
                SaveFaceView::getDollPatternPicture(choices.animal, choices.colour, choices.fabricPattern));
        if (choices.clothes > 0) bodyPicture(picture("yifu", choices.clothes));
        for (const char* part : {"zuiba", "yanjing", "bizi"})
            if (std::any_of(toy.face.begin(), toy.face.end(),
                            [&](const FaceMark& m) { return m.part == part; }) &&
                faceChoice(choices, part) > 0)
                bodyPicture(picture(part, faceChoice(choices, part)));
        if (choices.decoration > 0) bodyPicture(picture("lingjie", choices.decoration));
    }

    // The dressed toy fitted into a `width` × `height` box at (x, y).
    void dressedToyIn(double x, double y, double width, double height) {
        // Fits the whole canvas, pad included, since clothes and decoration may reach beyond the
        // toy's box. It is centred across but kept at the top: a 120 × 140 canvas in a 40 × 52 box
        // is scaled by 1/3 and leaves about 5 mm free below.
        double cw = toy.width + 2 * toy.bodyPad, ch = toy.height + 2 * toy.bodyPad,
               scale = std::min(width / cw, height / ch);
        cairo_save(cr);
        cairo_translate(cr, x + (width - cw * scale) / 2 + toy.bodyPad * scale, y + toy.bodyPad * scale);
        cairo_scale(cr, scale, scale);
        dressedToy();
        cairo_restore(cr);
    }

    std::string fabricWords() const {
        return w.colour + " " + std::to_string(choices.colour) + " · " + w.fabricPattern + " " +
               (choices.fabricPattern > 0 ? std::to_string(choices.fabricPattern) : w.plain);
    }

    // The fabric to buy, at true size: the fur colour and, over it, the pattern as the toy wears it
    // (taken from the middle of its largest piece below the head).
    void fabricSwatch(const Rect& at) {
        const PatternPiece& head = pieceOf(toy, toy.headTag);
        // The head stands for "none found yet": the first other piece replaces it whatever its
        // size, and after that only a larger one does. A toy with nothing but a head keeps it.
        const PatternPiece* middle = &head;
        auto area = [](const PatternPiece& p) {
            return boundsOf(p.stitch).width() * boundsOf(p.stitch).height();
        };
        for (const auto& p : toy.pieces)
            if (p.tag != head.tag && (middle == &head || area(p) > area(*middle))) middle = &p;
        const auto& [fill, line] = shadeOf(*middle, choices.colour);
        cairo_save(cr);
        cairo_rectangle(cr, at.left, at.top, at.width(), at.height());
        colour(cr, fill);
        // The path is preserved because the clip after it uses the same rectangle.
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        if (choices.fabricPattern > 0) {
            Rect r = boundsOf(middle->stitch);
            // Brings the middle of the chosen piece under the middle of the swatch. There is no
            // scaling, so the print shows as large as on the toy.
            cairo_translate(cr, (at.left + at.right) / 2 - (r.left + r.right) / 2,
                            (at.top + at.bottom) / 2 - (r.top + r.bottom) / 2);
            bodyPicture(
                SaveFaceView::getDollPatternPicture(choices.animal, choices.colour, choices.fabricPattern));
        }
        cairo_restore(cr);
        // The rectangle is built again because the clip used up the path, and stroked after the
        // restore so that the frame's outer half is not clipped away.
        cairo_rectangle(cr, at.left, at.top, at.width(), at.height());
        colour(cr, line);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }

    // The piece's name in pictures: the whole toy, small, with this piece in its colour.
    void toyIcon(int tag, double x, double y, double size) {
        double scale = size / std::max(toy.width, toy.height);
        cairo_save(cr);
        cairo_translate(cr, x + (size - toy.width * scale) / 2, y + (size - toy.height * scale) / 2);
        cairo_scale(cr, scale, scale);
        // Divided by the scale so that lines come out 0.3 mm wide on paper: a toy 280 mm tall in a
        // 20 mm icon is scaled by 1/14, and the width set is 4.2.
        cairo_set_line_width(cr, 0.3 / scale);
        // The chosen piece waits for the second pass, so its neighbours' grey fills and lines
        // cannot cover it.
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& p : toy.pieces) {
                bool chosen = p.tag == tag;
                if (chosen != (pass == 1)) continue;
                const auto& [fill, line] = shadeOf(p, choices.colour);
                path(cr, p.stitch);
                colour(cr, chosen ? fill : "#eeeeee");
                cairo_fill_preserve(cr);
                colour(cr, chosen ? line : "#c0c0c0");
                cairo_stroke(cr);
            }
        cairo_restore(cr);
    }

    void header(int page, const std::string& what) {
        colour(cr, "#333333");
        words(cr, kMargin, kMargin - 4, w.title + (what.empty() ? "" : " · " + what), 10, true);
        words(cr, layout.pageWidth - kMargin - 22, kMargin - 4,
              w.page + " " + std::to_string(page) + "/" + std::to_string(layout.pages), 9);
    }

    void cover() {
        header(1, "");
        const Rect& s = layout.testSquare;
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, s.left, s.top, s.width(), s.height());
        cairo_fill(cr);
        // The text column stops 4 mm short of the dressed toy drawn at the right margin.
        double x = s.right + 5, right = layout.pageWidth - kMargin - 44;
        // Fixed text, so it has to follow any change of kTestSquare.
        words(cr, x, s.top, "5 cm", 14, true);
        // From here `y` is the running height of the page: each block draws at it and moves it
        // down by what it took.
        double y = s.top + 8 + words(cr, x, s.top + 8, w.testSquare, 9, false, false, right - x) + 2;
        const PatternPiece& head = pieceOf(toy, toy.headTag);
        auto sample = [&](bool dashes, double width, const std::string& text) {
            colour(cr, shadeOf(head, choices.colour).second);
            cairo_set_line_width(cr, width);
            if (dashes) dashed(cr, 3, 2);
            cairo_move_to(cr, x, y + 2.5);
            cairo_line_to(cr, x + 14, y + 2.5);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            // A row takes at least 6 mm, and more when its words wrap.
            y += std::max(6.0, words(cr, x + 17, y, text, 9, false, false, right - x - 17) + 1.5);
        };
        // These widths and dashes must match the ones piece() uses for the two lines, or the
        // legend shows something else than the pages.
        sample(false, 0.5, w.cutLine);
        sample(true, 0.35, w.stitchLine);
        colour(cr, "#333333");
        y += words(cr, x, y, "▼ " + w.notch, 9, false, false, right - x) + 1.5;
        words(cr, x, y, "↕ " + w.grain, 9);
        // The toy as dressed, and the fabric to buy: its colour and pattern.
        double tx = layout.pageWidth - kMargin - 40;
        dressedToyIn(tx, s.top, 40, 52);
        // Continues below the lower of the square and the grain line, whose height is not yet in
        // `y`; the first 6 stands for it.
        y = std::max(s.bottom, y + 6) + 6;
        fabricSwatch({kMargin, y, kMargin + 44, y + 26});
        colour(cr, "#333333");
        words(cr, kMargin + 48, y + 9, fabricWords(), 12, true);
        y += 33;
        for (const auto& p : toy.pieces) {
            toyIcon(p.tag, kMargin, y, 20);
            colour(cr, "#333333");
            words(cr, kMargin + 24, y + 3, w.kind(p.kind) + "   ×2", 14, true);
            words(cr, kMargin + 24, y + 11, w.cutTwo, 9);
            // 20 mm of icon and 3 mm of gap.
            y += 23;
        }
        y += 4;
        for (std::size_t i = 0; i < w.steps.size(); ++i)
            y += words(cr, kMargin, y, std::to_string(i + 1) + ".  " + w.steps[i], 10, false, false,
                       layout.pageWidth - 2 * kMargin) +
                 1.5;
    }

    // Draws one placed piece or one tile of it. Every tile draws the whole piece, shifted, and the
    // clip keeps the part that belongs on its page, so the tiles agree by construction.
    void piece(const PlacedPiece& at) {
        const PatternPiece& p = pieceOf(toy, at.tag);
        const auto& [fill, line] = shadeOf(p, choices.colour);
        cairo_save(cr);
        cairo_rectangle(cr, at.onPage.left, at.onPage.top, at.onPage.width(), at.onPage.height());
        cairo_clip(cr);
        // Where the toy's own origin falls on the page. After the shift, outlines, dots, notches
        // and face boxes can be drawn with their stored coordinates.
        Point origin = onPage(at, p, {0, 0});
        cairo_translate(cr, origin.x, origin.y);
        // The seam allowance lighter than the piece inside the stitching line.
        Outline cut = grown(p.stitch, kSeamAllowance);
        path(cr, cut);
        colour(cr, fill, 0.3);
        cairo_fill(cr);
        path(cr, p.stitch);
        // Painted over the first fill, so inside the stitching line the two add up to an opacity
        // of 1 - 0.7 × 0.4 = 0.72, against 0.3 in the allowance.
        colour(cr, fill, 0.6);
        cairo_fill(cr);
        path(cr, cut);
        colour(cr, line);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
        path(cr, p.stitch);
        dashed(cr, 3, 2);
        cairo_set_line_width(cr, 0.35);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        notches(p, line);
        bool head = p.tag == toy.headTag;
        // Comes before the dots and the label, so that the face's pictures do not cover them.
        if (head) face(p);
        for (std::size_t i = 0; i < p.dots.size(); ++i) {
            colour(cr, line);
            cairo_arc(cr, p.dots[i].x, p.dots[i].y, 1.4, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // The name: in pictures for the child, in words for the parent; on the head, clear of the face.
        std::vector<Rect> taken;
        if (head)
            for (const FaceMark& mark : toy.face)
                taken.push_back(
                    {mark.box.left - 2, mark.box.top - 2, mark.box.right + 2, mark.box.bottom + 2});
        // An estimate from the word's length in bytes, with a floor of four: "head" gives 4 + 2.2
        // × 4 = 12.8 mm, and with the icon and gap a label 26.3 mm wide.
        const double iconSize = 12,
                     textWidth = 4 + 2.2 * double(std::max<std::size_t>(w.kind(p.kind).size(), 4));
        Rect label =
            labelSpot(p.stitch, iconSize + 1.5 + textWidth, iconSize, 0.5, head ? 0.25 : 0.45, taken);
        toyIcon(p.tag, label.left, label.top, iconSize);
        colour(cr, "#333333");
        words(cr, label.left + iconSize + 1.5, label.top - 0.5, w.kind(p.kind), 9, true);
        words(cr, label.left + iconSize + 1.5, label.top + 4.5, "×2", 12, true);
        // The label counts as taken before the grain line is sought, so the arrow keeps off it.
        taken.push_back({label.left - 2, label.top - 2, label.right + 2, label.bottom + 2});
        // The grain runs up and down the finished toy.
        Rect run = grainRun(p.stitch, taken);
        // A tenth is left free at each end: a 50 mm run gets a 40 mm arrow.
        double gx = run.left, inset = run.height() * 0.1;
        colour(cr, "#555555");
        cairo_set_line_width(cr, 0.4);
        cairo_move_to(cr, gx, run.top + inset);
        cairo_line_to(cr, gx, run.bottom - inset);
        cairo_stroke(cr);
        arrowHead(cr, gx, run.top + inset, -2.5);
        arrowHead(cr, gx, run.bottom - inset, 2.5);
        // Needs the toy's millimetres and the tile's clip, so it comes before the restore; the
        // caption below lies outside the clip and needs the page's.
        overlapMarks(at);
        cairo_restore(cr);
        if (at.rows * at.columns > 1) {
            // Rows are letters and columns numbers from 1: row 1, column 0 of a 2×3 piece reads
            // "B1 (2×3)". The caption uses the strip that layOut keeps free with kTileLabel.
            colour(cr, "#3070c0");
            words(cr, at.onPage.left, at.onPage.bottom + 1,
                  w.kind(p.kind) + "  " + char('A' + at.row) + std::to_string(at.column + 1) + " (" +
                      std::to_string(at.rows) + "×" + std::to_string(at.columns) + ") · " + w.overlap,
                  8, true);
        }
    }

    // A small triangle cut into the seam allowance where another piece meets the stitching line.
    void notches(const PatternPiece& p, const std::string& line) {
        colour(cr, line);
        for (std::size_t at : p.notches) {
            // Each notch is an index into the stitching line. The tip lies 4 mm out along the
            // normal, and the base, 5 mm wide, at the seam allowance's distance: for a point (50,
            // 20) with normal (0, -1), the tip is (50, 16) and the base runs from x 47.5 to 52.5.
            Point n = p.stitch[at], d = outward(p.stitch, at);
            double dx = d.x, dy = d.y;
            Point out{n.x + dx * kSeamAllowance, n.y + dy * kSeamAllowance};
            cairo_move_to(cr, out.x - dy * 2.5, out.y + dx * 2.5);
            cairo_line_to(cr, n.x + dx * 4, n.y + dy * 4);
            cairo_line_to(cr, out.x + dy * 2.5, out.y - dx * 2.5);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }

    // The chosen face where it goes, to trace and embroider, each part in a dashed box.
    void face(const PatternPiece& head) {
        cairo_save(cr);
        path(cr, head.stitch);
        // The pictures cover the body's canvas, so they are clipped to the head; the boxes are
        // drawn after the restore and stay whole.
        cairo_clip(cr);
        for (const FaceMark& mark : toy.face)
            if (int n = faceChoice(choices, mark.part); n > 0) bodyPicture(picture(mark.part, n));
        cairo_restore(cr);
        dashed(cr, 1.5, 1.5);
        colour(cr, "#777777");
        cairo_set_line_width(cr, 0.3);
        // Boxes are drawn for each mark, also where no part was chosen and no picture appears.
        for (const FaceMark& mark : toy.face) {
            cairo_rectangle(cr, mark.box.left, mark.box.top, mark.box.width(), mark.box.height());
            cairo_stroke(cr);
        }
        cairo_set_dash(cr, nullptr, 0, 0);
    }

    // Tile seams, drawn in the piece's own millimetres so both pages of a seam carry them at the same
    // place of the piece: the overlap strip's edges and crosses to line up.
    void overlapMarks(const PlacedPiece& at) {
        if (at.rows * at.columns == 1) return;
        const PatternPiece& p = pieceOf(toy, at.tag);
        Rect box = cutBox(p);
        cairo_save(cr);
        // A tile's `from` and its steps count from the corner of the cut box, so the origin moves
        // there.
        cairo_translate(cr, box.left, box.top);
        colour(cr, "#3070c0");
        cairo_set_line_width(cr, 0.3);
        auto cross = [&](double x, double y) {
            cairo_move_to(cr, x - 3, y);
            cairo_line_to(cr, x + 3, y);
            cairo_move_to(cr, x, y - 3);
            cairo_line_to(cr, x, y + 3);
            cairo_stroke(cr);
            cairo_arc(cr, x, y, 1.5, 0, 2 * M_PI);
            cairo_stroke(cr);
        };
        auto line = [&](double x0, double y0, double x1, double y1) {
            dashed(cr, 2, 2);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        };
        for (int c = 1; c < at.columns; ++c) {
            // Tile c starts at c × stepX, and the one before it ends kOverlap further on, so these
            // two lines bound the strip both pages show. Seams that are not on this tile fall to
            // the clip.
            double x0 = c * at.stepX;
            line(x0, at.from.top, x0, at.from.bottom);
            line(x0 + kOverlap, at.from.top, x0 + kOverlap, at.from.bottom);
            // Tiles side by side share `from.top`, so both pages set their crosses at the same
            // heights: 20, 60, 100 mm down from it.
            for (double y = at.from.top + 20; y < at.from.bottom; y += 40)
                cross(x0 + kOverlap / 2, y);
        }
        for (int r = 1; r < at.rows; ++r) {
            double y0 = r * at.stepY;
            line(at.from.left, y0, at.from.right, y0);
            line(at.from.left, y0 + kOverlap, at.from.right, y0 + kOverlap);
            for (double x = at.from.left + 20; x < at.from.right; x += 40)
                cross(x, y0 + kOverlap / 2);
        }
        cairo_restore(cr);
    }

    void finished(int page) {
        header(page, w.finished);
        // On A4 the box runs from 24 to 251 mm, which leaves the words at 267 mm clear of it.
        dressedToyIn(kMargin, kMargin + kHeader, layout.pageWidth - 2 * kMargin, layout.pageHeight - 70);
        colour(cr, "#333333");
        words(cr, layout.pageWidth / 2, layout.pageHeight - 30, fabricWords(), 11, false, true);
    }
};

}  // namespace

// The space a piece takes on paper. The pad keeps the stroke of the cutting line inside the clip
// that piece() sets from this box.
Rect cutBox(const PatternPiece& piece) {
    Rect r = boundsOf(grown(piece.stitch, kSeamAllowance));
    return {r.left - kPad, r.top - kPad, r.right + kPad, r.bottom + kPad};
}

// Takes a point from the toy's millimetres to the page's. With a box starting at -8 and a tile at
// 10 on the page, x = 0 lands at 18; for a tile whose `from` starts at 180 it lands at -162, off
// the page.
Point onPage(const PlacedPiece& at, const PatternPiece& piece, Point p) {
    Rect box = cutBox(piece);
    return {p.x + at.onPage.left - at.from.left - box.left, p.y + at.onPage.top - at.from.top - box.top};
}

// 0 means nothing chosen, and a word that is none of the three gives the same, so callers draw
// nothing for it.
int faceChoice(const ToyChoices& choices, const std::string& part) {
    if (part == "yanjing") return choices.eyes;
    if (part == "bizi") return choices.nose;
    if (part == "zuiba") return choices.mouth;
    return 0;
}

PatternLayout layOut(const PatternToy& toy, Paper paper) {
    PatternLayout out;
    out.pageWidth = paper == Paper::A4 ? 210 : 215.9;
    out.pageHeight = paper == Paper::A4 ? 297 : 279.4;
    out.testSquare = {kMargin, kMargin + kHeader, kMargin + kTestSquare, kMargin + kHeader + kTestSquare};
    const double left = kMargin, top = kMargin + kHeader, right = out.pageWidth - kMargin,
                 bottom = out.pageHeight - kMargin;
    // On A4 this is 190 × 257 mm. A piece that passes the test against it also fits below `top` on
    // a fresh page.
    const double roomX = right - left, roomY = bottom - top - kTileLabel;
    // Tallest first, so that each row of pieces wastes little paper.
    std::vector<const PatternPiece*> order;
    for (const auto& p : toy.pieces)
        order.push_back(&p);
    // The first piece of a row is its tallest, so later ones cannot reach below the row. The
    // stable sort keeps pieces of equal height in the toy's order.
    std::stable_sort(order.begin(), order.end(), [](const PatternPiece* a, const PatternPiece* b) {
        return cutBox(*a).height() > cutBox(*b).height();
    });
    int page = 1;
    // Starts as if page 1, the cover, were full: the first piece fails both checks below and opens
    // page 2.
    double x = right, y = bottom, rowHeight = 0;
    for (const PatternPiece* p : order) {
        Rect box = cutBox(*p);
        double w = box.width(), h = box.height();
        if (w <= roomX && h <= roomY) {
            if (x + w > right) {
                x = left;
                y += rowHeight;
                rowHeight = 0;
            }
            if (y + h > bottom) {
                ++page;
                x = left;
                y = top;
                rowHeight = 0;
            }
            out.pieces.push_back({p->tag, page, {x, y, x + w, y + h}, {0, 0, w, h}});
            x += w;
            rowHeight = std::max(rowHeight, h);
            continue;
        }
        // Too large for a page: tiles that share kOverlap millimetres with their neighbours.
        const double stepX = roomX - kOverlap, stepY = roomY - kOverlap;
        // n tiles cover n × step + kOverlap, solved for n. If the overlap were 10 mm, a width of
        // 400 on A4 would need ceil(390 / 180) = 3 tiles, starting at 0, 180 and 360. The floor of
        // one covers a side that fits anyway.
        int columns = std::max(1, int(std::ceil((w - kOverlap) / stepX))),
            rows = std::max(1, int(std::ceil((h - kOverlap) / stepY)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // The last tile of a row or column is only as large as what is left of the piece.
                double fx = c * stepX, fy = r * stepY, tw = std::min(roomX, w - fx),
                       th = std::min(roomY, h - fy);
                out.pieces.push_back({p->tag,
                                      ++page,
                                      {left, top, left + tw, top + th},
                                      {fx, fy, fx + tw, fy + th},
                                      r,
                                      c,
                                      rows,
                                      columns,
                                      stepX,
                                      stepY});
            }
        x = right;  // the next piece starts a page of its own
        y = bottom;
    }
    // One more for the finished toy; without pieces there are two pages.
    out.pages = page + 1;
    return out;
}

// The code is compared exactly, in capitals; an empty or unlisted one gets A4.
Paper paperFor(const std::string& country) {
    static const char* letter[] = {"US", "CA", "MX", "PH", "CL", "CO", "VE", "GT", "DO", "CR", "PR"};
    for (const char* c : letter)
        if (country == c) return Paper::Letter;
    return Paper::A4;
}

// Returns an empty string on success and otherwise a message. The file appears under its name only
// through the commit at the end, so each earlier return leaves it unwritten.
std::string writeSewingPattern(const std::string& assets, const ToyChoices& choices, Paper paper,
                               int language, const std::string& file) {
    std::string error;
    auto toy = loadPatternToy(assets, choices.animal, error);
    if (!toy) return error;
    PatternLayout layout = layOut(*toy, paper);
    const PatternWords& w = patternWords(language);
    // Written as every file is: a temporary file renamed into place once whole, so a full disk, a
    // size limit or a kill leaves nothing under the name, and a link planted there is not followed.
    engine::AtomicFileWriter out(file);
    if (!out.good()) return "cannot write " + file;
    // Captures nothing, so that it can be passed as Cairo's C callback; the writer comes in
    // through `closure`. A failed write is reported to Cairo and shows up in the surface's status.
    auto write = [](void* closure, const unsigned char* bytes, unsigned int length) {
        return static_cast<engine::AtomicFileWriter*>(closure)->write(bytes, length)
                   ? CAIRO_STATUS_SUCCESS
                   : CAIRO_STATUS_WRITE_ERROR;
    };
    // Declared after `out` and so destroyed before it: a surface that still has bytes to write
    // finds the writer alive.
    Surface surface(cairo_pdf_surface_create_for_stream(write, &out, layout.pageWidth * kPointsPerMm,
                                                        layout.pageHeight * kPointsPerMm),
                    cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return "cannot write " + file;
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, w.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Quiltora");
    cairo_t* cr = cairo_create(surface.get());
    // Set once for the whole document, as starting a new page keeps the transformation.
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    Painter painter{cr, *toy, choices, w, assets, layout};
    painter.cover();
    for (int page = 2; page < layout.pages; ++page) {
        // Ends the page before this one, so it comes ahead of the drawing; the last page is ended
        // by finishing the surface.
        cairo_show_page(cr);
        std::string what;
        for (const auto& at : layout.pieces)
            if (at.page == page) {
                painter.piece(at);
                std::string kind = w.kind(pieceOf(*toy, at.tag).kind);
                // Two pieces of one kind on a page are named once.
                if (what.find(kind) == std::string::npos) what += (what.empty() ? "" : ", ") + kind;
            }
        // Drawn after the pieces because `what` is known only then.
        painter.header(page, what);
    }
    cairo_show_page(cr);
    painter.finished(layout.pages);
    // Cairo keeps its first error and ignores later drawing, so one look at the end covers every
    // page. It must be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing sends the rest of the PDF through the writer, so the surface's status and the
    // commit can only follow it.
    cairo_surface_finish(surface.get());
    if (status != CAIRO_STATUS_SUCCESS || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        !out.commit())
        return "cannot write " + file;
    return "";
}

}  // namespace pattern
