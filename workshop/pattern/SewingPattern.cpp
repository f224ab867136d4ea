#include "workshop/pattern/SewingPattern.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "workshop/pattern/PatternWords.h"

namespace pattern {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kMargin = 10, kHeader = 14, kPad = 3, kOverlap = 15;

Rect cutBox(const PatternPiece& piece) {
    Rect r = boundsOf(grown(piece.stitch, kSeamAllowance));
    return {r.left - kPad, r.top - kPad, r.right + kPad, r.bottom + kPad};
}

const PatternPiece& pieceOf(const PatternToy& toy, int tag) {
    return *std::find_if(toy.pieces.begin(), toy.pieces.end(),
                         [&](const PatternPiece& p) { return p.tag == tag; });
}

void colour(cairo_t* cr, const std::string& hex, double alpha = 1) {
    unsigned r = 0x55, g = 0x55, b = 0x55;
    if (hex.size() == 7 && hex[0] == '#') std::sscanf(hex.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
    cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, alpha);
}

void path(cairo_t* cr, const Outline& outline) {
    cairo_new_path(cr);
    for (std::size_t i = 0; i < outline.size(); ++i)
        (i ? cairo_line_to : cairo_move_to)(cr, outline[i].x, outline[i].y);
    cairo_close_path(cr);
}

// Words at (x, y) millimetres, `size` points tall, left-aligned or centred on x.
void words(cairo_t* cr, double x, double y, const std::string& text, double size, bool bold = false,
           bool centred = false) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1 / kPointsPerMm, 1 / kPointsPerMm);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(bold ? "Sans Bold" : "Sans");
    pango_font_description_set_size(font, int(size * PANGO_SCALE));
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), -1);
    if (centred) {
        int w = 0, h = 0;
        pango_layout_get_size(layout, &w, &h);
        cairo_translate(cr, -double(w) / PANGO_SCALE / 2, 0);
    }
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_restore(cr);
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

// The piece's name in pictures: the whole toy, small, with this piece filled in.
void toyIcon(cairo_t* cr, const PatternToy& toy, int tag, double x, double y, double size) {
    double scale = size / std::max(toy.width, toy.height);
    cairo_save(cr);
    cairo_translate(cr, x + (size - toy.width * scale) / 2, y + (size - toy.height * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_line_width(cr, 0.3 / scale);
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& p : toy.pieces) {
            bool chosen = p.tag == tag;
            if (chosen != (pass == 1)) continue;
            path(cr, p.stitch);
            colour(cr, chosen ? p.fill : "#e6e6e6");
            cairo_fill_preserve(cr);
            colour(cr, chosen ? p.line : "#b0b0b0");
            cairo_stroke(cr);
        }
    cairo_restore(cr);
}

void arrowHead(cairo_t* cr, double x, double y, double dy) {
    cairo_move_to(cr, x - 2, y - dy);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + 2, y - dy);
    cairo_stroke(cr);
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// A picture on the body's canvas drawn over the toy's millimetres (one canvas pixel per toy unit).
void bodyPicture(cairo_t* cr, const PatternToy& toy, const std::string& assets, const std::string& name,
                 double alpha) {
    Surface image(cairo_image_surface_create_from_png((assets + "/" + name).c_str()), cairo_surface_destroy);
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return;
    cairo_save(cr);
    cairo_translate(cr, -toy.bodyPad, -toy.bodyPad);
    cairo_scale(cr, kMillimetresPerUnit, kMillimetresPerUnit);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

std::string facePicture(const FaceMark& mark, int number) {
    std::string name = mark.picture;
    if (auto at = name.find("{n}"); at != std::string::npos) name.replace(at, 3, std::to_string(number));
    return name;
}

std::vector<int> faceNumbers(const ToyChoices& c) {
    return {c.eyes, c.nose, c.mouth};
}

struct Painter {
    cairo_t* cr;
    const PatternToy& toy;
    const ToyChoices& choices;
    const PatternWords& w;
    const std::string& assets;
    const PatternLayout& layout;

    void header(int page, const std::string& what) {
        words(cr, kMargin, kMargin - 4, w.title + " · " + what, 10, true);
        words(cr, layout.pageWidth - kMargin - 25, kMargin - 4,
              w.page + " " + std::to_string(page) + "/" + std::to_string(layout.pages), 9);
    }

    void cover() {
        header(1, "");
        const Rect& s = layout.testSquare;
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, s.left, s.top, s.width(), s.height());
        cairo_fill(cr);
        words(cr, s.right + 4, s.top, "5 cm", 14, true);
        words(cr, s.right + 4, s.top + 8, w.testSquare, 9);
        double y = s.top + 16;
        auto sample = [&](const double* dash, int dashes, double width, const std::string& text) {
            colour(cr, "#444444");
            cairo_set_line_width(cr, width);
            cairo_set_dash(cr, dash, dashes, 0);
            cairo_move_to(cr, s.right + 4, y + 2);
            cairo_line_to(cr, s.right + 24, y + 2);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            words(cr, s.right + 28, y, text, 9);
            y += 7;
        };
        const double dashed[] = {3, 2};
        sample(nullptr, 0, 0.5, w.cutLine);
        sample(dashed, 2, 0.35, w.stitchLine);
        words(cr, s.right + 4, y, "△ " + w.notch, 9);
        y += 7;
        words(cr, s.right + 4, y, "↕ " + w.grain, 9);
        y = s.bottom + 12;
        for (const auto& p : toy.pieces) {
            toyIcon(cr, toy, p.tag, kMargin, y, 22);
            words(cr, kMargin + 28, y + 4, capitalised(w.kind(p.kind)) + "   ×2", 14, true);
            words(cr, kMargin + 28, y + 12, w.cutTwo, 9);
            y += 26;
        }
    }

    void piece(const PlacedPiece& at) {
        const PatternPiece& p = pieceOf(toy, at.tag);
        Rect box = cutBox(p);
        cairo_save(cr);
        cairo_rectangle(cr, at.onPage.left, at.onPage.top, at.onPage.width(), at.onPage.height());
        cairo_clip(cr);
        // Piece millimetres (the cut box's top left at 0, 0) onto the page.
        cairo_translate(cr, at.onPage.left - at.from.left - box.left, at.onPage.top - at.from.top - box.top);
        Outline cut = grown(p.stitch, kSeamAllowance);
        path(cr, cut);
        colour(cr, p.fill, 0.25);
        cairo_fill_preserve(cr);
        colour(cr, p.line);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
        path(cr, p.stitch);
        const double dash[] = {3, 2};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 0.35);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        notches(p);
        for (std::size_t i = 0; i < p.dots.size(); ++i) {
            colour(cr, p.line);
            cairo_arc(cr, p.dots[i].x, p.dots[i].y, 1.6, 0, 2 * M_PI);
            cairo_fill(cr);
            words(cr, p.dots[i].x + 2, p.dots[i].y - 5, std::to_string(i + 1), 7);
        }
        Rect r = boundsOf(p.stitch);
        double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        if (p.tag == toy.headTag) face(p);
        bool head = p.tag == toy.headTag;
        double labelY = head ? r.top + r.height() * 0.12 : cy - 12;
        double iconSize = std::min(18.0, r.width() * 0.3);
        toyIcon(cr, toy, p.tag, cx - iconSize - 2, labelY, iconSize);
        colour(cr, "#333333");
        words(cr, cx + 2, labelY, capitalised(w.kind(p.kind)), 11, true);
        words(cr, cx + 2, labelY + 6, "×2", 14, true);
        // The grain runs up and down the finished toy.
        double gx = head ? r.right - r.width() * 0.12 : cx + r.width() * 0.25, half = r.height() * 0.3;
        colour(cr, "#555555");
        cairo_set_line_width(cr, 0.4);
        cairo_move_to(cr, gx, cy - half);
        cairo_line_to(cr, gx, cy + half);
        cairo_stroke(cr);
        arrowHead(cr, gx, cy - half, -3);
        arrowHead(cr, gx, cy + half, 3);
        words(cr, gx + 1.5, cy - 2, w.grain, 7);
        overlapMarks(at, box);
        cairo_restore(cr);
        if (at.rows * at.columns > 1)
            words(cr, at.onPage.left, at.onPage.bottom + 1,
                  capitalised(w.kind(p.kind)) + "  " + char('A' + at.row) + std::to_string(at.column + 1) +
                      " (" + std::to_string(at.rows) + "×" + std::to_string(at.columns) + ")",
                  8, true);
    }

    // A small triangle cut into the seam allowance where another piece meets the stitching line.
    void notches(const PatternPiece& p) {
        Outline cut = grown(p.stitch, kSeamAllowance);
        for (std::size_t at : p.notches) {
            Point n = p.stitch[at], out = cut[at];
            double dx = (out.x - n.x) / kSeamAllowance, dy = (out.y - n.y) / kSeamAllowance;
            colour(cr, p.line);
            cairo_move_to(cr, out.x - dy * 2.5, out.y + dx * 2.5);
            cairo_line_to(cr, n.x + dx * 4, n.y + dy * 4);
            cairo_line_to(cr, out.x + dy * 2.5, out.y - dx * 2.5);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }

    void face(const PatternPiece& head) {
        cairo_save(cr);
        path(cr, head.stitch);
        cairo_clip(cr);
        std::vector<int> numbers = faceNumbers(choices);
        for (std::size_t i = 0; i < toy.face.size(); ++i)
            bodyPicture(cr, toy, assets, facePicture(toy.face[i], numbers[i]), 0.8);
        cairo_restore(cr);
        const double dash[] = {1.5, 1.5};
        colour(cr, "#777777");
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 0.3);
        for (const FaceMark& mark : toy.face) {
            cairo_rectangle(cr, mark.box.left, mark.box.top, mark.box.width(), mark.box.height());
            cairo_stroke(cr);
        }
        cairo_set_dash(cr, nullptr, 0, 0);
        const Rect& all = toy.face.front().box;
        words(cr, all.left, all.top - 5, w.face, 7);
    }

    // Crosses drawn in the piece's own millimetres at the middle of each overlap strip, so both pages
    // of a seam carry them at the same place of the piece.
    void overlapMarks(const PlacedPiece& at, const Rect& box) {
        if (at.rows * at.columns == 1) return;
        cairo_save(cr);
        cairo_translate(cr, box.left, box.top);
        double stepX = (layout.pageWidth - 2 * kMargin) - kOverlap;
        double stepY = (layout.pageHeight - 2 * kMargin - kHeader) - kOverlap;
        const double dash[] = {2, 2};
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
        for (int c = 1; c < at.columns; ++c) {
            double x0 = c * stepX;
            cairo_set_dash(cr, dash, 2, 0);
            for (double x : {x0, x0 + kOverlap}) {
                cairo_move_to(cr, x, at.from.top);
                cairo_line_to(cr, x, at.from.bottom);
                cairo_stroke(cr);
            }
            cairo_set_dash(cr, nullptr, 0, 0);
            for (double y = at.from.top + 20; y < at.from.bottom; y += 40)
                cross(x0 + kOverlap / 2, y);
        }
        for (int r = 1; r < at.rows; ++r) {
            double y0 = r * stepY;
            cairo_set_dash(cr, dash, 2, 0);
            for (double y : {y0, y0 + kOverlap}) {
                cairo_move_to(cr, at.from.left, y);
                cairo_line_to(cr, at.from.right, y);
                cairo_stroke(cr);
            }
            cairo_set_dash(cr, nullptr, 0, 0);
            for (double x = at.from.left + 20; x < at.from.right; x += 40)
                cross(x, y0 + kOverlap / 2);
        }
        cairo_restore(cr);
    }

    void finished(int page) {
        header(page, w.finished);
        double room = layout.pageWidth - 2 * kMargin,
               scale = std::min(room / (toy.width + 2 * toy.bodyPad),
                                (layout.pageHeight - 70) / (toy.height + 2 * toy.bodyPad));
        cairo_save(cr);
        cairo_translate(cr,
                        (layout.pageWidth - (toy.width + 2 * toy.bodyPad) * scale) / 2 + toy.bodyPad * scale,
                        kMargin + kHeader + toy.bodyPad * scale);
        cairo_scale(cr, scale, scale);
        bodyPicture(cr, toy, assets, toy.body, 1);
        std::vector<int> numbers = faceNumbers(choices);
        for (std::size_t i = 0; i < toy.face.size(); ++i)
            bodyPicture(cr, toy, assets, facePicture(toy.face[i], numbers[i]), 1);
        cairo_restore(cr);
        words(cr, layout.pageWidth / 2, layout.pageHeight - 30,
              w.colour + " " + std::to_string(choices.colour) + " · " + w.fabricPattern + " " +
                  std::to_string(choices.fabricPattern),
              11, false, true);
    }
};

}  // namespace

PatternLayout layOut(const PatternToy& toy, Paper paper) {
    PatternLayout out;
    out.pageWidth = paper == Paper::A4 ? 210 : 215.9;
    out.pageHeight = paper == Paper::A4 ? 297 : 279.4;
    out.testSquare = {kMargin, kMargin + kHeader, kMargin + kTestSquare, kMargin + kHeader + kTestSquare};
    const double left = kMargin, top = kMargin + kHeader, right = out.pageWidth - kMargin,
                 bottom = out.pageHeight - kMargin;
    const double roomX = right - left, roomY = bottom - top - 6;  // tiles keep a line for their name
    int page = 1;
    double x = right, y = top, rowHeight = 0;
    for (const auto& p : toy.pieces) {
        Rect box = cutBox(p);
        double w = box.width(), h = box.height();
        if (w <= roomX && h <= roomY) {
            if (x + w > right) {
                x = left;
                y += rowHeight;
                rowHeight = 0;
            }
            if (page == 1 || y + h > bottom) {
                ++page;
                x = left;
                y = top;
                rowHeight = 0;
            }
            out.pieces.push_back({p.tag, page, {x, y, x + w, y + h}, {0, 0, w, h}});
            x += w;
            rowHeight = std::max(rowHeight, h);
            continue;
        }
        const double stepX = roomX - kOverlap, stepY = (bottom - top) - kOverlap;
        int columns = std::max(1, int(std::ceil((w - kOverlap) / stepX))),
            rows = std::max(1, int(std::ceil((h - kOverlap) / stepY)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                double fx = c * stepX, fy = r * stepY, tw = std::min(roomX, w - fx),
                       th = std::min(roomY, h - fy);
                out.pieces.push_back({p.tag,
                                      ++page,
                                      {left, top, left + tw, top + th},
                                      {fx, fy, fx + tw, fy + th},
                                      r,
                                      c,
                                      rows,
                                      columns});
            }
        x = right;  // the next piece starts a page of its own
    }
    out.pages = page + 1;
    return out;
}

Paper paperFor(const std::string& country) {
    static const char* letter[] = {"US", "CA", "MX", "PH", "CL", "CO", "VE", "GT", "DO", "CR", "PR"};
    for (const char* c : letter)
        if (country == c) return Paper::Letter;
    return Paper::A4;
}

std::string writeSewingPattern(const std::string& assets, const ToyChoices& choices, Paper paper,
                               int language, const std::string& file) {
    std::string error;
    auto toy = loadPatternToy(assets, choices.animal, error);
    if (!toy) return error;
    PatternLayout layout = layOut(*toy, paper);
    PatternWords w = patternWords(language);
    Surface surface(cairo_pdf_surface_create(file.c_str(), layout.pageWidth * kPointsPerMm,
                                             layout.pageHeight * kPointsPerMm),
                    cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return "cannot write " + file;
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, w.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Quiltora");
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    Painter painter{cr, *toy, choices, w, assets, layout};
    painter.cover();
    for (int page = 2; page < layout.pages; ++page) {
        cairo_show_page(cr);
        std::string what;
        for (const auto& at : layout.pieces)
            if (at.page == page) {
                painter.piece(at);
                if (what.empty()) what = capitalised(w.kind(pieceOf(*toy, at.tag).kind));
            }
        painter.header(page, what);
    }
    cairo_show_page(cr);
    painter.finished(layout.pages);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface.get());
    if (status != CAIRO_STATUS_SUCCESS || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return "cannot write " + file;
    return "";
}

}  // namespace pattern
