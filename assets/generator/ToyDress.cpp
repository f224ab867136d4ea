/*
 * Builds the dress-up art of a toy figure as SVG text: fur patterns, outfits and neck decorations,
 * as pictures the size of the figure or as small strip tiles. Small helpers return single shapes
 * as strings, and the drawing functions join them, later shapes lying on top. An outfit or
 * decoration has one drawing shared by its picture and its tile, plus a bounds function that tells
 * the tile which part to frame. Positions are taken from the figure's torso and head boxes, with y
 * pointing down. Ids given to patterns, clips and filters must match the url references in the
 * same SVG.
 */
#include "assets/generator/ToyDress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/generator/Json.h"
#include "assets/generator/ToyFace.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979;

// Each argument is passed as a double, so patterns may hold only floating conversions such as
// %.1f; %d would be undefined. A literal percent sign must be doubled. The result is cut at 1023
// characters, so long drawings are joined from several calls.
template <class... Numbers>
std::string f(const char* pattern, Numbers... numbers) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, pattern, double(numbers)...);
    return buffer;
}

// The view box equals the size, so one drawing unit is one pixel of the figure's picture.
std::string svgOpen(double w, double h) {
    return f(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f" viewBox="0 0 %.0f %.0f">)",
             w, h, w, h) +
           "\n";
}

// The extra text goes into the tag as it stands and must be complete attributes.
std::string filled(const std::string& d, const std::string& fill, const std::string& extra = "") {
    return "<path d=\"" + d + "\" fill=\"" + fill + "\" " + extra + "/>";
}

std::string circle(double x, double y, double r, const std::string& fill, const std::string& extra = "") {
    return f(R"(<circle cx="%.1f" cy="%.1f" r="%.1f")", x, y, r) + " fill=\"" + fill + "\" " + extra + "/>";
}

std::string starPath(double x, double y, double r) {
    std::string d;
    for (int k = 0; k < 10; ++k) {
        // Ten points 36 degrees apart, starting straight up, since y points down and the angle is
        // -90 degrees. Even points are the tips and odd ones the notches, at 0.46 of the radius.
        double a = -kPi / 2 + k * kPi / 5, radius = k % 2 ? r * 0.46 : r;
        d += f(k ? " L%.1f %.1f" : "M%.1f %.1f", x + radius * std::cos(a), y + radius * std::sin(a));
    }
    return d + " Z";
}

// Starts at the bottom tip, runs up the left side to the notch between the lobes and comes back
// down the right. At the origin with s = 10 the tip is at y = 8 and the notch at -3.5.
std::string heartPath(double x, double y, double s) {
    return f("M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z", x, y + s * 0.8,
             x - s * 1.3, y - s * 0.1, x - s * 0.5, y - s * 1.0, x, y - s * 0.35, x + s * 0.5, y - s * 1.0,
             x + s * 1.3, y - s * 0.1, x, y + s * 0.8);
}

// ---- patterns ----

// One repeat of pattern n, motifs in white and in the ground's outline colour.
std::string patternTileDef(int pattern, const DressShade& g, const std::string& id) {
    // The tile repeats every 48 units and cuts what passes its edge, so motifs either stay inside
    // or join up with the next tile.
    const double t = 48;
    std::string open = f(R"(<pattern width="%.0f" height="%.0f" patternUnits="userSpaceOnUse")", t, t) +
                       " id=\"" + id + "\"";
    std::string body;
    const std::string white = "#ffffff", ink = g.line;
    switch (pattern) {
        case 1:  // polka dots
            // Large dots sit on one diagonal and small ones on the other. Centres at 12 and 36
            // keep the same spacing of 24 across the tile's edge, where the next is at 60.
            body = circle(12, 12, 7, white) + circle(36, 36, 7, white) +
                   circle(36, 12, 3, ink, "opacity=\"0.5\"") + circle(12, 36, 3, ink, "opacity=\"0.5\"");
            break;
        case 2:  // candy stripes
            // Turns the whole pattern, so bars drawn upright come out slanted. They run the tile's
            // full height and so join into unbroken stripes.
            open += " patternTransform=\"rotate(35)\"";
            body = std::string(R"(<rect x="0" y="0" width="14" height="48" fill="#ffffff" opacity="0.8"/>)") +
                   R"(<rect x="24" y="0" width="5" height="48" opacity="0.45")" + " fill=\"" + ink + "\"/>";
            break;
        case 3:  // hearts
            body = filled(heartPath(14, 14, 8), "#ff6f9f", "opacity=\"0.85\"") +
                   filled(heartPath(38, 38, 7), white, "opacity=\"0.9\"");
            break;
        case 4:  // stars
            body = filled(starPath(14, 14, 10), "#ffd84a", "stroke=\"#ffffff\" stroke-width=\"2\"") +
                   filled(starPath(38, 38, 6), white);
            break;
        case 5:  // gingham
            // Two half-tile bands cross in the top left quarter, where the ink adds up to about
            // 0.48. The bottom right quarter, which neither touches, is whitened, giving the weave
            // its steps of tone.
            body = std::string(R"(<rect x="0" y="0" width="24" height="48" opacity="0.28" fill=")") + ink +
                   "\"/>" + R"(<rect x="0" y="0" width="48" height="24" opacity="0.28" fill=")" + ink +
                   "\"/>" + R"(<rect x="24" y="24" width="24" height="24" fill="#ffffff" opacity="0.45"/>)";
            break;
        case 6:  // daisies
            // Five petals 72 degrees apart, their centres 8 from the middle; the yellow centre is
            // drawn after them to cover where they meet.
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * kPi / 5;
                body += circle(24 + 8 * std::cos(a), 24 + 8 * std::sin(a), 6, white);
            }
            body += circle(24, 24, 5, "#ffc93a") + circle(4, 4, 2.5, ink, "opacity=\"0.5\"") +
                    circle(44, 44, 2.5, ink, "opacity=\"0.5\"");
            break;
        case 7:  // waves
            // Each wave enters and leaves the tile at the same height and slope, so it runs on
            // without a kink. The two lie 24 apart, which also holds between tiles.
            body =
                R"(<path d="M0 16 Q12 4 24 16 T48 16 M0 40 Q12 28 24 40 T48 40" fill="none" stroke="#ffffff" )"
                R"(stroke-width="5" stroke-linecap="round"/>)";
            break;
        // Takes pattern 8 and also any number outside 1 to 7, as patterns do not wrap round like
        // outfits.
        default:  // rainbow confetti
            body = circle(8, 10, 4, "#ff6f9f") + circle(30, 6, 3.5, "#ffd84a") +
                   circle(40, 28, 4, "#6fc8ff") + circle(18, 32, 3.5, "#7fdc8a") +
                   circle(6, 42, 3, "#b98aff") + circle(30, 44, 2.5, white);
            break;
    }
    // The opening tag is closed only here, so that a case above can still add attributes to it.
    return open + ">" + body + "</pattern>\n";
}

// The paths in a clip add up: a point shows if it lies in at least one of the pieces.
std::string clipOf(const std::vector<Outline>& pieces, const std::string& id) {
    std::string out = "<clipPath id=\"" + id + "\">";
    for (const auto& p : pieces)
        out += "<path d=\"" + pathData(p) + "\"/>";
    return out + "</clipPath>\n";
}

// ---- outfits ----

struct Outfit {
    // Compared as text in outfitShapes and outfitBounds. A style that neither names is drawn as a
    // vest and framed like a tee.
    const char* style;
    const char* cloth;
    const char* deep;
    const char* trim;
};

// The order sets the outfit numbers, counted from 1: sailor, the sixth entry, is outfit 6.
const Outfit kOutfits[kDressChoices] = {
    {"tee", "#6fc8ff", "#3b8fd0", "#ffffff"},      {"dress", "#ff8fb8", "#d9487f", "#ffffff"},
    {"overalls", "#5b8fe0", "#2f5fa8", "#ffd84a"}, {"stripes", "#ff6f6f", "#c83a3a", "#ffffff"},
    {"tutu", "#c9a2ff", "#8a5ad9", "#ffe6f5"},     {"sailor", "#ffffff", "#2f5fa8", "#ff5a6e"},
    {"raincoat", "#ffd84a", "#d9a21f", "#ff8a3d"}, {"vest", "#7fdc8a", "#3fa050", "#fff6c8"},
};

Box torsoBox(const DressFigure& figure) {
    return boundsOf(figure.torso);
}

std::string rect(double x, double y, double w, double h, const std::string& fill,
                 const std::string& extra = "") {
    return f(R"(<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f")", x, y, w, h) + " fill=\"" + fill +
           "\" " + extra + "/>";
}

// Runs downward from the first button; a single button is asked for with a count of 1, and its
// step then does not matter.
std::string buttons(double x, double y, double step, int count, const std::string& fill) {
    std::string out;
    for (int k = 0; k < count; ++k)
        out += circle(x, y + k * step, 6, fill, "stroke=\"#ffffff\" stroke-width=\"2\"");
    return out;
}

// The flared skirt from the waist at `waist` down to `hem`, scalloped.
std::string skirt(const Box& b, double waist, double hem, double flare, const Outfit& o) {
    // Both are half-widths as shares of the torso's width: a flare of 0.56 makes the hem 1.12
    // torso widths across.
    double cx = b.centre().x, top = b.width() * 0.4, bottom = b.width() * flare;
    std::string d = f("M%.1f %.1f L%.1f %.1f L%.1f %.1f", cx - top, waist, cx + top, waist, cx + bottom, hem);
    const int scallops = 6;
    // The hem is drawn from right to left, one scallop for each step. A torso 300 wide with flare
    // 0.56 has a half-hem of 168 and steps of 56.
    double step = 2 * bottom / scallops;
    for (int k = 0; k < scallops; ++k) {
        double x0 = cx + bottom - k * step;
        // A quadratic curve reaches half of its control's offset, so a scallop hangs 0.275 of a
        // step below the hem, 15.4 for a step of 56.
        d += f(" Q%.1f %.1f %.1f %.1f", x0 - step / 2, hem + step * 0.55, x0 - step, hem);
    }
    d += " Z";
    std::string out = filled(d, o.cloth, std::string("stroke=\"") + o.deep + "\" stroke-width=\"4\"");
    // One dot in the middle of each scallop, 0.12 of a step below the hem and so still on the
    // cloth.
    for (int k = 0; k < scallops; ++k)
        out += circle(cx + bottom - (k + 0.5) * step, hem + step * 0.12, 4, o.trim);
    return out;
}

// The outfit's shapes: `clipped` is cut to the torso, `loose` drawn over it.
void outfitShapes(const DressFigure& figure, int outfit, std::string& clipped, std::string& loose) {
    // Numbers count from 1 and wrap past the last back to the first. They must not be below 1, or
    // the index would be negative.
    const Outfit& o = kOutfits[(outfit - 1) % kDressChoices];
    Box b = torsoBox(figure);
    // Cloth starts 10 above the torso and passes its sides by 10, leaving the clip to shape the
    // edges, so no gap shows along a curved outline.
    double top = b.top - 10, w = b.width(), h = b.height(), cx = b.centre().x;
    std::string style = o.style;
    std::string seam = std::string("stroke=\"") + o.deep + "\" stroke-width=\"4\"";
    if (style == "tee" || style == "stripes" || style == "sailor") {
        double hem = b.top + h * 0.62;
        clipped += rect(b.left - 10, top, w + 20, hem - top, o.cloth);
        if (style == "stripes")
            for (double y = b.top + 18; y < hem - 10; y += 26)
                clipped += rect(b.left - 10, y, w + 20, 11, o.trim, "opacity=\"0.9\"");
        // Drawn after the stripes so that the hem band covers the end of the last one.
        clipped += rect(b.left - 10, hem - 14, w + 20, 14, o.deep);
        if (style == "tee") loose += filled(starPath(cx + w * 0.16, b.top + h * 0.34, w * 0.09), o.trim);
        if (style == "sailor") {
            // The collar is a triangle pointing down to 0.34 of the torso's height. The white
            // braid follows inside it, down to 0.27, and the heart goes over the collar's point.
            clipped += filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", cx - w * 0.5, top, cx, b.top + h * 0.34,
                                cx + w * 0.5, top),
                              o.deep);
            clipped += f(R"(<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f" fill="none" stroke="#ffffff" )"
                         R"(stroke-width="4"/>)",
                         cx - w * 0.42, top, cx, b.top + h * 0.27, cx + w * 0.42, top);
            loose += filled(heartPath(cx, b.top + h * 0.36, w * 0.07), o.trim);
        }
    } else if (style == "dress" || style == "tutu") {
        double waist = b.top + h * (style == "dress" ? 0.42 : 0.5);
        clipped +=
            rect(b.left - 10, style == "dress" ? top : b.top + h * 0.18, w + 20, waist - top + 2, o.cloth);
        if (style == "dress") {
            loose += skirt(b, waist, b.top + h * 0.82, 0.56, o);
            // The belt comes after the skirt and hides the join at the waist.
            loose += rect(cx - w * 0.38, waist - 8, w * 0.76, 14, o.deep, "rx=\"7\"");
        } else {
            // Two layers of net: a wide pale one under the skirt's own colour.
            Outfit net = o;
            // Only the cloth is changed, in a copy, so the net keeps the outfit's outline. Being
            // wider (0.7 against 0.6) and longer (0.24 against 0.18), it shows beyond the skirt
            // drawn on top of it.
            net.cloth = o.trim;
            loose += skirt(b, waist, waist + h * 0.24, 0.7, net);
            loose += skirt(b, waist, waist + h * 0.18, 0.6, o);
            loose += filled(starPath(cx, waist - h * 0.12, w * 0.07), "#ffd84a");
        }
    } else if (style == "overalls") {
        double waist = b.top + h * 0.5;
        clipped += rect(b.left - 10, waist, w + 20, b.bottom - waist - h * 0.12, o.cloth);
        // The bib reaches 4 below the waist so that it overlaps the trousers.
        clipped += rect(cx - w * 0.24, b.top + h * 0.2, w * 0.48, waist - b.top - h * 0.2 + 4, o.cloth, seam);
        // The straps run from inside the bib's upper edge, 0.2 of the width from the middle, out
        // to 0.3 at the torso's top. The buttons below sit near their lower ends.
        clipped += f(R"(<path d="M%.1f %.1f L%.1f %.1f M%.1f %.1f L%.1f %.1f" fill="none" stroke-width="12")",
                     cx - w * 0.2, b.top + h * 0.22, cx - w * 0.3, top, cx + w * 0.2, b.top + h * 0.22,
                     cx + w * 0.3, top) +
                   " stroke=\"" + o.cloth + "\"/>";
        loose += buttons(cx - w * 0.17, b.top + h * 0.25, 0, 1, o.trim) +
                 buttons(cx + w * 0.17, b.top + h * 0.25, 0, 1, o.trim);
        loose += rect(cx - w * 0.1, b.top + h * 0.32, w * 0.2, h * 0.12, o.deep, "rx=\"6\"");
    } else if (style == "raincoat") {
        double hem = b.top + h * 0.78;
        clipped += rect(b.left - 10, top, w + 20, hem - top, o.cloth);
        clipped += rect(b.left - 10, hem - 16, w + 20, 16, o.trim);
        // The front seam goes on after the hem band so that it crosses it; the buttons sit 12 to
        // its right.
        clipped += f(R"(<path d="M%.1f %.1f L%.1f %.1f" stroke-width="4")", cx, top, cx, hem) + " stroke=\"" +
                   o.deep + "\"/>";
        loose += buttons(cx + 12, b.top + h * 0.22, h * 0.15, 3, o.trim);
    } else {  // vest
        double hem = b.top + h * 0.58, gap = w * 0.1;
        // The two panels leave a fifth of the width open. For a torso from 0 to 200, the left one
        // spans -10 to 80 and the right one 120 to 210.
        clipped += rect(b.left - 10, top, cx - gap - b.left + 10, hem - top, o.cloth);
        clipped += rect(cx + gap, top, b.right - cx - gap + 10, hem - top, o.cloth);
        clipped += rect(b.left - 10, hem - 12, w + 20, 12, o.deep);
        loose += buttons(cx - gap - 12, b.top + h * 0.26, h * 0.12, 3, o.trim);
        loose += filled(heartPath(cx + gap + w * 0.14, b.top + h * 0.3, w * 0.05), "#ff6f9f");
    }
}

std::string outfitDrawing(const DressFigure& figure, int outfit, const std::string& clipId) {
    std::string clipped, loose;
    outfitShapes(figure, outfit, clipped, loose);
    // The clip is defined just ahead of the group that refers to it. Loose shapes stay outside the
    // group, so a skirt can flare past the torso.
    return clipOf({insetOf(figure.torso, -3)}, clipId) + "<g clip-path=\"url(#" + clipId + ")\">" + clipped +
           "</g>\n" + loose + "\n";
}

// What outfit n covers, so that its strip tile shows it as large as the tile allows: a skirt's flare to
// the sides, the hem down the torso.
Box outfitBounds(const DressFigure& figure, int outfit) {
    // Must pick the same entry as outfitShapes, or the tile would be framed for another outfit.
    std::string style = kOutfits[(outfit - 1) % kDressChoices].style;
    Box b = torsoBox(figure);
    double w = b.width(), h = b.height(), cx = b.centre().x;
    // Slightly more than the flares drawn in outfitShapes, 0.7 for the tutu's net and 0.56 for the
    // dress, to leave room for the stroke. A changed flare needs a change here.
    double half = style == "tutu" ? 0.75 : style == "dress" ? 0.62 : 0.5;
    // Likewise a little below the drawn hems: 0.78 for the raincoat, 0.82 for the dress and 0.62
    // for the tee.
    double hem = style == "tutu" || style == "raincoat"    ? 0.8
                 : style == "dress" || style == "overalls" ? 0.9
                                                           : 0.64;
    return {cx - w * half, b.top - 12, cx + w * half, b.top + h * hem};
}

// ---- decorations at the neck ----

struct Neck {
    double x, y, s;  // the chin's midpoint and the decoration's unit size
};

Neck neckOf(const DressFigure& figure) {
    // The anchor is 8 above the bottom of the head's box. Decorations scale with the head: one 300
    // wide gives a unit of 48.
    return {figure.head.centre().x, figure.head.bottom - 8, figure.head.width() * 0.16};
}

// A band round the neck, as a stroked curve.
std::string collar(const Neck& n, const std::string& colour, double width) {
    // Half the band's span. The ends lie 0.3 of it above the anchor and the control 0.45 below, so
    // the middle of the curve hangs 0.075 of it, or 0.18 units, under the anchor.
    double a = n.s * 2.4;
    return f(R"(<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke-linecap="round" stroke-width="%.1f")",
             n.x - a, n.y - a * 0.3, n.x, n.y + a * 0.45, n.x + a, n.y - a * 0.3, width) +
           " stroke=\"" + colour + "\"/>";
}

std::string decorationDrawing(const DressFigure& figure, int decoration) {
    Neck n = neckOf(figure);
    double x = n.x, y = n.y + n.s * 0.4, s = n.s;
    const std::string line = "stroke=\"#5a3040\" stroke-width=\"3\"";
    // Wraps round like the outfits, with the last number landing in the default case.
    switch ((decoration - 1) % kDressChoices + 1) {
        case 1:  // bow tie
            // Two triangles meet at the middle, and the knot drawn after them covers the point
            // where they touch.
            return filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x, y,
                            x - s * 1.5, y - s * 0.8, x - s * 1.5, y + s * 0.8, x, y, x + s * 1.5,
                            y - s * 0.8, x + s * 1.5, y + s * 0.8),
                          "#ff5a6e", line + " stroke-linejoin=\"round\"") +
                   circle(x, y, s * 0.38, "#d9304a", line) + circle(x - s * 0.9, y, s * 0.15, "#ffffff") +
                   circle(x + s * 0.9, y, s * 0.15, "#ffffff");
        case 2: {  // flower
            std::string out = collar(n, "#7fdc8a", s * 0.35);
            for (int k = 0; k < 6; ++k) {
                double a = k * kPi / 3;
                out += circle(x + s * 0.7 * std::cos(a), y + s * 0.7 * std::sin(a), s * 0.5, "#ffffff", line);
            }
            return out + circle(x, y, s * 0.45, "#ffc93a", line);
        }
        case 3:  // bell collar
            // The bell is two curves between the same lower corners, one arching up to just above
            // y and one sagging to a full unit below it. The clapper is drawn last, at the bottom
            // rim.
            return collar(n, "#ff5a6e", s * 0.55) +
                   filled(
                       f("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z", x - s * 0.7, y + s * 0.9,
                         x, y - s * 1.1, x + s * 0.7, y + s * 0.9, x, y + s * 1.1, x - s * 0.7, y + s * 0.9),
                       "#ffd84a", line) +
                   circle(x, y + s * 0.95, s * 0.18, "#5a3040");
        case 4:  // star medal on a ribbon
            // The ribbon ends at 0.8 units and the star's upper tip is at 0.3, so the star, drawn
            // later, covers the ribbon's end.
            return collar(n, "#6fc8ff", s * 0.4) +
                   filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x - s * 0.4, y - s * 0.2,
                            x + s * 0.4, y - s * 0.2, x + s * 0.3, y + s * 0.8, x - s * 0.3, y + s * 0.8),
                          "#3b8fd0") +
                   filled(starPath(x, y + s * 1.2, s * 0.9), "#ffd84a", line + " stroke-linejoin=\"round\"");
        case 5:  // striped scarf
            // A narrow pale band over a wide orange one makes the stripe round the neck; the tail
            // hangs to the right, with a pale bar across it.
            return collar(n, "#ff8a3d", s * 0.9) + collar(n, "#fff6c8", s * 0.25) +
                   filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x + s * 0.6, y - s * 0.2,
                            x + s * 1.5, y - s * 0.2, x + s * 1.7, y + s * 2.4, x + s * 0.8, y + s * 2.4),
                          "#ff8a3d", line) +
                   rect(x + s * 0.7, y + s * 0.9, s * 0.9, s * 0.3, "#fff6c8");
        case 6:  // necktie
            return collar(n, "#ffffff", s * 0.45) +
                   filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x - s * 0.45,
                            y - s * 0.2, x + s * 0.45, y - s * 0.2, x + s * 0.6, y + s * 2.2, x, y + s * 2.8,
                            x - s * 0.6, y + s * 2.2),
                          "#5b8fe0", line + " stroke-linejoin=\"round\"") +
                   rect(x - s * 0.6, y + s * 0.8, s * 1.2, s * 0.3, "#ffd84a",
                        "transform=\"rotate(-20 " + std::to_string(x) + " " + std::to_string(y + s) + ")\"");
        case 7: {  // pearls with a pink drop
            std::string out;
            double a = s * 2.4;
            for (int k = 0; k <= 10; ++k) {
                // Eleven pearls at even steps along the collar's curve, 0.4 units lower. The
                // weights are those of a quadratic curve: halfway, px is x and py is 0.075 of a
                // below y. A new collar shape is not picked up here.
                double t = k / 10.0;
                double px = (1 - t) * (1 - t) * (x - a) + 2 * t * (1 - t) * x + t * t * (x + a);
                double py = (1 - t) * (1 - t) * (y - a * 0.3) + 2 * t * (1 - t) * (y + a * 0.45) +
                            t * t * (y - a * 0.3);
                out += circle(px, py, s * 0.26, "#fffaf0", "stroke=\"#d8c8d0\" stroke-width=\"2\"");
            }
            return out + filled(heartPath(x, y + s * 0.55, s * 0.55), "#ff8fb8", line);
        }
        default:  // big ribbon bow with a heart
            // Each loop is one curve that leaves the knot and returns to it. The tails are drawn
            // over the loops, and the heart goes last to hide where they all meet.
            return filled(f("M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z", x,
                            y, x - s * 1.2, y - s * 1.4, x - s * 2.2, y + s * 0.2, x, y, x + s * 1.2,
                            y - s * 1.4, x + s * 2.2, y + s * 0.2, x, y),
                          "#c9a2ff", line) +
                   filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x, y,
                            x - s * 0.9, y + s * 1.8, x - s * 0.3, y + s * 1.6, x, y, x + s * 0.9,
                            y + s * 1.8, x + s * 0.3, y + s * 1.6),
                          "#a87ae0", line) +
                   filled(heartPath(x, y, s * 0.4), "#ff6f9f", line);
    }
}

Box decorationBounds(const DressFigure& figure) {
    Neck n = neckOf(figure);
    // One frame for all the decorations: 2.6 units to the side clears the collar's ends at 2.4,
    // and 3.4 down clears the necktie's tip at 3.2. A longer decoration needs a larger frame.
    return {n.x - n.s * 2.6, n.y - n.s * 1.4, n.x + n.s * 2.6, n.y + n.s * 3.4};
}

}  // namespace

DressShade dressShade(int colour) {
    static const DressShade shades[kDressChoices - 1] = {
        {"#ffe3ef", "#ff8fb8", "#b0406e"},  // pink
        {"#e3f4ff", "#7fc4f4", "#2f6f9f"},  // sky
        {"#e6fbe6", "#86d99a", "#2f8046"},  // mint
        {"#fff8d6", "#ffd84a", "#a87a10"},  // lemon
        {"#f1e6ff", "#b996f0", "#5f3f9f"},  // lavender
        {"#ffeede", "#ffad7a", "#a8522a"},  // peach
        {"#f4f4f8", "#b8b8c8", "#505060"},  // silver grey
    };
    // The table has one entry fewer than there are choices, so 0 and the last choice are refused
    // along with anything outside the range.
    if (colour < 1 || colour >= kDressChoices) throw AssetError("fur colours 1 to 7 are the palette's");
    return shades[colour - 1];
}

std::string patternPicture(const DressFigure& figure, int pattern, const DressShade& ground) {
    // The ground supplies only the ink of the motifs. It is not painted itself, so the picture
    // stays see-through between them.
    std::string out = svgOpen(figure.width, figure.height) + "<defs>" + patternTileDef(pattern, ground, "p") +
                      clipOf(figure.pieces, "body") + "</defs>\n";
    out += f(
        R"~(<rect x="0" y="0" width="%.0f" height="%.0f" fill="url(#p)" clip-path="url(#body)" opacity="0.8"/>)~",
        figure.width, figure.height);
    return out + "\n</svg>\n";
}

std::string outfitPicture(const DressFigure& figure, int outfit) {
    // Drawn at the figure's full size with nothing behind it, so it can be laid over the figure
    // without an offset.
    return svgOpen(figure.width, figure.height) + outfitDrawing(figure, outfit, "torso") + "</svg>\n";
}

std::string decorationPicture(const DressFigure& figure, int decoration) {
    return svgOpen(figure.width, figure.height) + decorationDrawing(figure, decoration) + "\n</svg>\n";
}

std::string patternTile(int pattern, const DressShade& ground, double size) {
    // The patterned disc has radius 55, which is 58 less half the stroke of 6, so it meets the
    // inner edge of the rim.
    std::string swatch = "<defs>" + patternTileDef(pattern, ground, "p") + "</defs>" +
                         std::string(R"(<circle cx="60" cy="60" r="58" stroke-width="6")") + " fill=\"" +
                         ground.deep + "\" stroke=\"" + ground.line + "\"/>" +
                         R"~(<circle cx="60" cy="60" r="55" fill="url(#p)" opacity="0.9"/>)~";
    return feltTile(swatch, {0, 0, 120, 120}, size);
}

namespace {

// A strip tile of something worn, with a dark edge round it so that a white shirt or pearls still show
// on the cream felt; the edge is 2 points wide on the tile whatever the item's own scale.
std::string wornTile(const std::string& drawing, Box b, double size) {
    // Tile points for each drawing unit, with the longer side taken as 72% of the tile. For a size
    // of 120 and a side of 432 it is 0.2, so the edge's radius is 2 / 0.2 = 10 drawing units.
    double scale = size * 0.72 / std::max(b.width(), b.height());
    // The drawing's silhouette is grown, flooded with the edge colour and laid under the drawing
    // itself. The filter's area is widened by 20% on each side so that the grown edge is not cut
    // off.
    std::string edge =
        f(R"(<filter id="edge" x="-20%%" y="-20%%" width="140%%" height="140%%">)"
          R"(<feMorphology in="SourceAlpha" operator="dilate" radius="%.2f" result="grown"/>)"
          R"(<feFlood flood-color="#8f5f7d" flood-opacity="0.85"/>)"
          R"(<feComposite in2="grown" operator="in" result="line"/>)"
          R"(<feMerge><feMergeNode in="line"/><feMergeNode in="SourceGraphic"/></feMerge></filter>)",
          2 / scale);
    return feltTile(edge + "<g filter=\"url(#edge)\">" + drawing + "</g>", b, size);
}

}  // namespace

std::string outfitTile(const DressFigure& figure, int outfit, double size) {
    // The clip's id and the filter's id end up in one SVG and so have to differ.
    return wornTile(outfitDrawing(figure, outfit, "torso"), outfitBounds(figure, outfit), size);
}

std::string decorationTile(const DressFigure& figure, int decoration, double size) {
    return wornTile(decorationDrawing(figure, decoration), decorationBounds(figure), size);
}

}  // namespace assetgen
