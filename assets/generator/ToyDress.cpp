/*
 * Writes SVG text, as whole pictures or strip tiles, for the fabric patterns, outfits and neck
 * decorations that a toy wears, all measured from the outlines in a DressFigure. An outfit starts
 * as a table row, becomes path data and elements in outfitShapes, and is then wrapped by
 * outfitDrawing in the masks, clips and gradient that cut it to the torso and keep it off the head
 * and arms. Decorations follow a shorter path from neckOf through decorationShapes to one mask.
 * Pictures and tiles share the same drawing code, and a flag leaves the arms out of the masks for
 * tiles. Elements refer to each other by id, so the id prefixes handed down must differ within one
 * SVG.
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

// Every argument is converted to double, so a pattern may hold only floating-point conversions
// such as %.1f, and a literal percent sign must be doubled. Colours, ids and outline data are
// joined on with + instead.
template <class... Numbers>
std::string f(const char* pattern, Numbers... numbers) {
    // snprintf cuts anything past 1023 characters without an error, so long path data has to be
    // built up piece by piece, as skirt and polygon do.
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, pattern, double(numbers)...);
    return buffer;
}

// The svg element is left open; each caller appends its content and the closing tag.
std::string svgOpen(double w, double h) {
    return f(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f" viewBox="0 0 %.0f %.0f">)",
             w, h, w, h) +
           "\n";
}

// The extra text goes into the tag verbatim, so it must already be well-formed attributes with
// their quotes.
std::string filled(const std::string& d, const std::string& fill, const std::string& extra = "") {
    return "<path d=\"" + d + "\" fill=\"" + fill + "\" " + extra + "/>";
}

std::string circle(double x, double y, double r, const std::string& fill, const std::string& extra = "") {
    return f(R"(<circle cx="%.1f" cy="%.1f" r="%.1f")", x, y, r) + " fill=\"" + fill + "\" " + extra + "/>";
}

// Ten corners 36 degrees apart, starting straight up because y grows downwards, with every second
// one drawn in to 0.46 of the radius. For (14, 14) and r = 10 the first corner is (14, 4) and the
// next about (16.7, 10.3).
std::string starPath(double x, double y, double r) {
    std::string d;
    for (int k = 0; k < 10; ++k) {
        double a = -kPi / 2 + k * kPi / 5, radius = k % 2 ? r * 0.46 : r;
        d += f(k ? " L%.1f %.1f" : "M%.1f %.1f", x + radius * std::cos(a), y + radius * std::sin(a));
    }
    return d + " Z";
}

// Two mirrored cubic curves, up one side from the bottom tip to the notch and back down the other.
// With y = 14 and s = 8 the tip is at 20.4 and the notch at 11.2, so the heart is not centred
// exactly on y.
std::string heartPath(double x, double y, double s) {
    return f("M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z", x, y + s * 0.8,
             x - s * 1.3, y - s * 0.1, x - s * 0.5, y - s * 1.0, x, y - s * 0.35, x + s * 0.5, y - s * 1.0,
             x + s * 1.3, y - s * 0.1, x, y + s * 0.8);
}

// ---- patterns ----

// One repeat of pattern n, motifs in white and in the ground's outline colour.
std::string patternTileDef(int pattern, const DressShade& g, const std::string& id) {
    // The repeat is 48 picture units wide and high, whatever shape it fills, because of
    // userSpaceOnUse. Motifs are placed in these coordinates and must either stay inside the tile
    // or meet their neighbour at its edge, or the repeat would show cut shapes.
    const double t = 48;
    std::string open = f(R"(<pattern width="%.0f" height="%.0f" patternUnits="userSpaceOnUse")", t, t) +
                       " id=\"" + id + "\"";
    std::string body;
    const std::string white = "#ffffff", ink = g.line;
    switch (pattern) {
        case 1:  // polka dots
            body = circle(12, 12, 7, white) + circle(36, 36, 7, white) +
                   circle(36, 12, 3, ink, "opacity=\"0.5\"") + circle(12, 36, 3, ink, "opacity=\"0.5\"");
            break;
        case 2:  // candy stripes
            // The rotation turns the whole tiling and not the bars within one tile, so bars as
            // tall as the tile still join into unbroken diagonals.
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
            // The two translucent bands cross in the top left quarter, where their opacities add
            // up to 1 - 0.72 * 0.72, about 0.48, which gives the darkest check. The quarter that
            // neither band touches is lightened with white.
            body = std::string(R"(<rect x="0" y="0" width="24" height="48" opacity="0.28" fill=")") + ink +
                   "\"/>" + R"(<rect x="0" y="0" width="48" height="24" opacity="0.28" fill=")" + ink +
                   "\"/>" + R"(<rect x="24" y="24" width="24" height="24" fill="#ffffff" opacity="0.45"/>)";
            break;
        case 6:  // daisies
            // Five petals 72 degrees apart. Their centres lie 8 from the middle and their radius
            // is 6, so the flower reaches 14 and stays well inside the tile.
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * kPi / 5;
                body += circle(24 + 8 * std::cos(a), 24 + 8 * std::sin(a), 6, white);
            }
            body += circle(24, 24, 5, "#ffc93a") + circle(4, 4, 2.5, ink, "opacity=\"0.5\"") +
                    circle(44, 44, 2.5, ink, "opacity=\"0.5\"");
            break;
        case 7:  // waves
            // Each wave enters at x = 0 and leaves at x = 48 with the same height and slope, so
            // neighbouring tiles continue it without a kink. The second wave lies 24 lower, half a
            // tile, which keeps the rows evenly spaced across the tile's edge too.
            body =
                R"(<path d="M0 16 Q12 4 24 16 T48 16 M0 40 Q12 28 24 40 T48 40" fill="none" stroke="#ffffff" )"
                R"(stroke-width="5" stroke-linecap="round"/>)";
            break;
        // Takes pattern 8 and also any number outside 1 to 7; patterns do not wrap round as
        // outfits and decorations do.
        default:  // rainbow confetti
            body = circle(8, 10, 4, "#ff6f9f") + circle(30, 6, 3.5, "#ffd84a") +
                   circle(40, 28, 4, "#6fc8ff") + circle(18, 32, 3.5, "#7fdc8a") +
                   circle(6, 42, 3, "#b98aff") + circle(30, 44, 2.5, white);
            break;
    }
    return open + ">" + body + "</pattern>\n";
}

// The paths inside one clipPath act as a union, so places where body pieces overlap stay visible.
std::string clipOf(const std::vector<Outline>& pieces, const std::string& id) {
    std::string out = "<clipPath id=\"" + id + "\">";
    for (const auto& p : pieces)
        out += "<path d=\"" + pathData(p) + "\"/>";
    return out + "</clipPath>\n";
}

// ---- outfits ----

// An outfit: its cut, its colours, and how far down each arm its sleeves reach (0 sleeveless, 1 the
// whole arm).
struct Outfit {
    // The key that outfitShapes and outfitBounds compare by text; a style that matches no branch
    // of outfitShapes is drawn as the vest.
    const char* style;
    const char* cloth;
    const char* deep;
    const char* trim;
    double sleeve;
};

// The order is the outfit number, with outfit 1 first. The table needs a full kDressChoices rows,
// because a missing one would be filled with null strings.
const Outfit kOutfits[kDressChoices] = {
    {"tee", "#6fc8ff", "#3b8fd0", "#ffffff", 0.42},      {"dress", "#ff8fb8", "#d9487f", "#ffffff", 0.28},
    {"overalls", "#5b8fe0", "#2f5fa8", "#ffd84a", 0},    {"stripes", "#ff6f6f", "#c83a3a", "#ffffff", 0.58},
    {"tutu", "#c9a2ff", "#8a5ad9", "#ffe6f5", 0},        {"sailor", "#ffffff", "#2f5fa8", "#ff5a6e", 0.42},
    {"raincoat", "#ffd84a", "#d9a21f", "#ff8a3d", 0.68}, {"vest", "#7fdc8a", "#3fa050", "#fff6c8", 0},
};

const Outfit& outfitOf(int outfit) {
    // Numbers start at 1 and wrap after the last, so 9 gives the first outfit again. The number
    // must be at least 1, since 0 would give index -1.
    return kOutfits[(outfit - 1) % kDressChoices];
}

std::string rect(double x, double y, double w, double h, const std::string& fill,
                 const std::string& extra = "") {
    return f(R"(<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f")", x, y, w, h) + " fill=\"" + fill +
           "\" " + extra + "/>";
}

// The empty string marks the first point, which gets the move command; the others get lines, and Z
// closes the shape.
std::string polygon(std::initializer_list<Vec> points) {
    std::string d;
    for (Vec p : points)
        d += f(d.empty() ? "M%.1f %.1f" : " L%.1f %.1f", p.x, p.y);
    return d + " Z";
}

// The first button sits at y and the others follow downwards, so a single button can pass any
// step.
std::string buttons(double x, double y, double step, int count, const std::string& fill) {
    std::string out;
    for (int k = 0; k < count; ++k)
        out += circle(x, y + k * step, 6, fill, "stroke=\"#ffffff\" stroke-width=\"2\"");
    return out;
}

// The torso as clothes see it: its bounds, and the chin, below which the torso shows.
struct Cut {
    // The torso's bounds.
    Box b;
    // The chin is a y coordinate, visible is the height from there to the torso's bottom, cx is
    // the middle of the head rather than of the torso, and w is the torso's full width. Garments
    // are sized in shares of visible and w, which lets one cut fit every body.
    double chin, visible, cx, w;
};

// The clamp keeps the chin on the torso and leaves at least 40 units below it, so visible is never
// too small to dress. For a torso from 300 to 700, a head ending at 360 gives visible 340, and one
// ending at 690 is pulled up to 660. The torso must be at least 40 high, because std::clamp needs
// its lower limit not to exceed the upper.
Cut cutOf(const DressFigure& figure) {
    Box b = boundsOf(figure.torso), head = boundsOf(figure.head);
    double chin = std::clamp(head.bottom, b.top, b.bottom - 40);
    return {b, chin, b.bottom - chin, head.centre().x, b.width()};
}

// The flared skirt from the waist at `waist` down to `hem`, scalloped.
std::string skirt(const Cut& c, double waist, double hem, double flare, const Outfit& o) {
    // Flare is the hem's half width as a share of the torso's width, while the waist's half width
    // is fixed at 0.4 of it. For w = 300 and flare 0.56 the hem reaches 168 to each side.
    double cx = c.cx, top = c.w * 0.4, bottom = c.w * flare;
    std::string d = f("M%.1f %.1f L%.1f %.1f L%.1f %.1f", cx - top, waist, cx + top, waist, cx + bottom, hem);
    const int scallops = 6;
    // The scallops run from right to left, because the outline has just come down the right side;
    // Z then closes the left side. A quadratic curve dips half as far as its control point, so
    // with a step of 56 each scallop hangs 15.4 below the hem.
    double step = 2 * bottom / scallops;
    for (int k = 0; k < scallops; ++k) {
        double x0 = cx + bottom - k * step;
        d += f(" Q%.1f %.1f %.1f %.1f", x0 - step / 2, hem + step * 0.55, x0 - step, hem);
    }
    d += " Z";
    std::string out = filled(d, o.cloth, std::string("stroke=\"") + o.deep + "\" stroke-width=\"4\"");
    for (int k = 0; k < scallops; ++k)
        out += circle(cx + bottom - (k + 0.5) * step, hem + step * 0.12, 4, o.trim);
    return out;
}

// An outfit in three kinds of shapes: `area` is the garment's path before it is cut to the torso,
// `details` are drawn on it and cut with it, `loose` (skirts, buttons) hang free of the torso's edge.
struct OutfitShapes {
    // The area is bare path data, because it serves both as a clip and as a stroked edge; the
    // other two hold finished elements.
    std::string area, details, loose;
    double hem = 0;  // the lowest point it covers
};

// Works out a garment from the chin downwards. Heights are shares of the visible torso and widths
// are shares of its full width, so nothing here depends on a particular animal.
OutfitShapes outfitShapes(const DressFigure& figure, int outfit) {
    const Outfit& o = outfitOf(outfit);
    Cut c = cutOf(figure);
    // The garment overshoots the torso by 20 at the top and sides. Its straight border there falls
    // outside the body mask, so the torso's own curve forms the edge and the hem is what remains
    // of the cut.
    const double top = c.b.top - 20, left = c.b.left - 20, right = c.b.right + 20, v = c.visible, w = c.w,
                 cx = c.cx;
    auto band = [&](double y0, double y1) {
        return polygon({{left, y0}, {right, y0}, {right, y1}, {left, y1}});
    };
    std::string style = o.style;
    OutfitShapes s;
    if (style == "tee" || style == "stripes" || style == "sailor") {
        s.hem = c.chin + v * 0.56;
        s.area = band(top, s.hem);
        if (style == "stripes")
            for (double y = c.chin + 16; y < s.hem - 20; y += 26)
                s.details += rect(left, y, right - left, 11, o.trim, "opacity=\"0.9\"");
        // Follows the stripes on purpose of order: the last stripe may end as little as 9 above
        // the hem, and this 14 high band then covers the overlap.
        s.details += rect(left, s.hem - 14, right - left, 14, o.deep);
        if (style == "tee") s.loose += filled(starPath(cx + w * 0.16, c.chin + v * 0.26, w * 0.09), o.trim);
        if (style == "sailor") {
            // The collar's upper corners lie above the torso, where the mask hides them, so just
            // the point of the V shows. The heart sits on that point and goes into the loose
            // shapes, which are painted later.
            s.details +=
                filled(polygon({{cx - w * 0.34, top}, {cx, c.chin + v * 0.3}, {cx + w * 0.34, top}}), o.deep);
            s.details += f(R"(<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f" fill="none" stroke="#ffffff" )"
                           R"(stroke-width="4"/>)",
                           cx - w * 0.27, top, cx, c.chin + v * 0.22, cx + w * 0.27, top);
            s.loose += filled(heartPath(cx, c.chin + v * 0.32, w * 0.06), o.trim);
        }
    } else if (style == "dress" || style == "tutu") {
        bool dress = style == "dress";
        // With the chin at 400 and 300 visible, the dress has its waist at 490 and its hem at 658,
        // and the tutu has them at 514 and 622.
        double waist = c.chin + v * (dress ? 0.3 : 0.38);
        s.hem = dress ? c.chin + v * 0.86 : waist + v * 0.36;
        // The tutu's bodice is strapless: a little of the neck shows above it.
        s.area = band(dress ? top : c.chin + v * 0.06, waist + 2);
        if (dress) {
            s.loose += skirt(c, waist, s.hem, 0.56, o);
            // Added after the skirt so that the waistband covers the seam between skirt and
            // bodice, from 8 above the waist to 6 below it.
            s.loose += rect(cx - w * 0.38, waist - 8, w * 0.76, 14, o.deep, "rx=\"7\"");
        } else {
            // Two layers of net: a wide pale one under the skirt's own colour.
            Outfit net = o;
            // Outfit holds pointers to literals, so this copy can be recoloured without touching
            // the shared table.
            net.cloth = o.trim;
            // The wide layer comes first because later elements paint over earlier ones; the
            // shorter, narrower skirt then leaves a pale border showing.
            s.loose += skirt(c, waist, s.hem, 0.7, net);
            s.loose += skirt(c, waist, waist + v * 0.27, 0.6, o);
            s.loose += filled(starPath(cx, (c.chin + waist) / 2 + v * 0.03, w * 0.06), "#ffd84a");
        }
    } else if (style == "overalls") {
        // With the chin at 400 and 300 visible, the bib starts at 436 and the trousers at 526.
        double waist = c.chin + v * 0.42, bib = c.chin + v * 0.12;
        s.hem = c.b.bottom - v * 0.1;
        s.area = band(waist, s.hem) + " " +
                 polygon({{cx - w * 0.22, bib},
                          {cx + w * 0.22, bib},
                          {cx + w * 0.22, waist + 2},
                          {cx - w * 0.22, waist + 2}});
        // Straps from the bib over the shoulders.
        for (double side : {-1.0, 1.0})
            s.area += " " + polygon({{cx + side * w * 0.14, bib + 4},
                                     {cx + side * w * 0.22, bib + 4},
                                     {cx + side * w * 0.36, top},
                                     {cx + side * w * 0.26, top}});
        // The pocket spans 0.22 to 0.34 of the visible height, inside the bib's 0.12 to 0.42.
        s.details += rect(cx - w * 0.1, bib + v * 0.1, w * 0.2, v * 0.12, o.deep, "rx=\"6\"");
        s.loose +=
            buttons(cx - w * 0.16, bib + 12, 0, 1, o.trim) + buttons(cx + w * 0.16, bib + 12, 0, 1, o.trim);
    } else if (style == "raincoat") {
        s.hem = c.chin + v * 0.82;
        s.area = band(top, s.hem);
        s.details += rect(left, s.hem - 16, right - left, 16, o.trim);
        // The front opening runs the full height; the clip trims its ends. The buttons stand 12 to
        // the right of it, at 0.16, 0.36 and 0.56 of the visible height.
        s.details += f(R"(<path d="M%.1f %.1f L%.1f %.1f" stroke-width="4")", cx, top, cx, s.hem) +
                     " stroke=\"" + o.deep + "\"/>";
        s.loose += buttons(cx + 12, c.chin + v * 0.16, v * 0.2, 3, o.trim);
    } else {  // vest, open down the front
        s.hem = c.chin + v * 0.5;
        // Half the width of the front opening. It starts at 0.3 of this at the top, widens to all
        // of it at 0.3 of the visible height and then runs straight down, which shapes the
        // neckline.
        double gap = w * 0.1;
        for (double side : {-1.0, 1.0}) {
            double edge = side < 0 ? left : right;
            s.area += polygon({{edge, top},
                               {cx + side * gap * 0.3, top},
                               {cx + side * gap, c.chin + v * 0.3},
                               {cx + side * gap, s.hem},
                               {edge, s.hem}}) +
                      " ";
        }
        s.details += rect(left, s.hem - 12, right - left, 12, o.deep);
        s.loose += buttons(cx - gap - 12, c.chin + v * 0.24, v * 0.12, 2, o.trim);
        s.loose += filled(heartPath(cx + gap + w * 0.14, c.chin + v * 0.28, w * 0.05), "#ff6f9f");
    }
    return s;
}

// An arm's shoulder and hand ends: the ends of its long axis, the shoulder nearer the head.
std::pair<Vec, Vec> armEnds(const DressFigure& figure, const Outline& arm) {
    auto [a, b] = longAxisOf(arm);
    Vec head = boundsOf(figure.head).centre();
    // The long axis has no direction of its own, so the distance to the head's centre decides
    // which end is the shoulder; on a tie the first end is taken.
    auto far = [&](Vec p) { return std::hypot(p.x - head.x, p.y - head.y); };
    return far(a) <= far(b) ? std::pair{a, b} : std::pair{b, a};
}

// A mask that shows `shown` less the head and, on the toy, the arms: they lie above whatever is worn,
// their outlines included.
std::string maskOf(const std::string& id, const DressFigure& figure, const std::string& shown,
                   bool onToy = true) {
    // In a mask white shows and black hides, and later shapes cover earlier ones, so the head and
    // arms must come after the shown area. The mask spans the canvas in picture units, which keeps
    // it independent of the size of the group it is applied to.
    std::string out = f(R"(<mask maskUnits="userSpaceOnUse" x="0" y="0" width="%.0f" height="%.0f")",
                        figure.width, figure.height) +
                      " id=\"" + id + "\">" + shown;
    // A negative inset grows the outline, here by 3, so that the seam drawn round the head stays
    // clear as well.
    out += "<path d=\"" + pathData(insetOf(figure.head, -3)) + "\" fill=\"#000000\"/>";
    if (onToy)
        for (const auto& arm : figure.arms)
            out += "<path d=\"" + pathData(insetOf(arm, -3)) + "\" fill=\"#000000\"/>";
    return out + "</mask>\n";
}

// The gradient scales to the bounding box of whatever it fills, so the body and each sleeve get
// their own full shading: flat cloth out to 0.7, then darkening towards the far rim from a centre
// at the upper left.
std::string clothGradient(const Outfit& o, const std::string& id) {
    return "<radialGradient id=\"" + id +
           R"(" cx="0.35" cy="0.25" r="0.95" gradientUnits="objectBoundingBox"><stop offset="0" stop-color=")" +
           o.cloth + R"("/><stop offset="0.7" stop-color=")" + o.cloth +
           R"("/><stop offset="1" stop-color=")" + o.deep + "\"/></radialGradient>\n";
}

// A stroke is centred on its outline, so where a mask or clip cuts along that same outline about
// half the width remains visible.
std::string stroked(const Outline& outline, const std::string& colour, double width,
                    const std::string& extra = "") {
    return "<path d=\"" + pathData(outline) + "\" fill=\"none\" stroke=\"" + colour + "\" " +
           f("stroke-width=\"%.1f\" ", width) + extra + "/>";
}

// A sleeve: the arm's own outline from the shoulder down `reach` of its length, ending in a cuff.
std::string sleeveOf(const DressFigure& figure, const Outline& arm, const Outfit& o, const std::string& id,
                     const std::string& cloth) {
    auto [shoulder, hand] = armEnds(figure, arm);
    double length = std::hypot(hand.x - shoulder.x, hand.y - shoulder.y);
    // A zero length arm has no direction, and the division below would fail, so it gets no sleeve.
    if (length <= 0) return "";
    Vec u{(hand.x - shoulder.x) / length, (hand.y - shoulder.y) / length}, n{-u.y, u.x};
    // The point on the arm's axis where the sleeve ends: for an arm 200 long and a sleeve of 0.42,
    // it is 84 from the shoulder.
    Vec cut{shoulder.x + u.x * length * o.sleeve, shoulder.y + u.y * length * o.sleeve};
    auto at = [&](Vec p, double along, double across) {
        return Vec{p.x + u.x * along + n.x * across, p.y + u.y * along + n.y * across};
    };
    // The strip begins a full arm length behind the shoulder and reaches as far to both sides, so
    // it holds the rounded shoulder and the arm's whole width. The line through the cut is the one
    // side that trims anything.
    std::string strip = polygon({at(shoulder, -length, length), at(shoulder, -length, -length),
                                 at(cut, 0, -length), at(cut, 0, length)});
    Vec c0 = at(cut, 0, -length), c1 = at(cut, 0, length);
    // The tag is left open so that the same line can be stroked twice, a dark 15 and then the
    // trim's 8 on top, which leaves a 3.5 dark edge on each side. The cuff is clipped to the arm
    // but not to the strip, because it straddles the cut.
    std::string cuff = f(R"(<path d="M%.1f %.1f L%.1f %.1f" fill="none")", c0.x, c0.y, c1.x, c1.y);
    Box b = boundsOf(arm);
    return "<defs><clipPath id=\"" + id + "a\"><path d=\"" + pathData(arm) +
           "\"/></clipPath><clipPath id=\"" + id + "s\"><path d=\"" + strip +
           "\"/></clipPath></defs>\n<g clip-path=\"url(#" + id + "a)\"><g clip-path=\"url(#" + id + "s)\">" +
           rect(b.left, b.top, b.width(), b.height(), "url(#" + cloth + ")") + stroked(arm, o.deep, 9) +
           stroked(insetOf(arm, 8), "#ffffff", 2.5, "stroke-dasharray=\"9 7\" opacity=\"0.8\"") + "</g>" +
           cuff + " stroke=\"" + o.deep + "\" stroke-width=\"15\"/>" + cuff + " stroke=\"" + o.trim +
           "\" stroke-width=\"8\"/></g>\n";
}

// The outfit on the toy, or (`onToy` false) on its own for the strip tile, where no arms cross it.
std::string outfitDrawing(const DressFigure& figure, int outfit, const std::string& id, bool onToy) {
    // One letter after the prefix tells the definitions apart: c is the cloth gradient, b the body
    // mask, f the mask for free-hanging parts and g the garment's clip. Sleeves add s and the
    // arm's index.
    const Outfit& o = outfitOf(outfit);
    OutfitShapes s = outfitShapes(figure, outfit);
    std::string out =
        "<defs>" + clothGradient(o, id + "c") +
        maskOf(id + "b", figure, "<path d=\"" + pathData(insetOf(figure.torso, -2)) + "\" fill=\"#ffffff\"/>",
               onToy) +
        maskOf(id + "f", figure,
               f(R"(<rect width="%.0f" height="%.0f" fill="#ffffff"/>)", figure.width, figure.height),
               onToy) +
        "<clipPath id=\"" + id + "g\"><path d=\"" + s.area + "\"/></clipPath></defs>\n";
    // The garment is the body's own shape: filled, edged and stitched along the torso, the chin and the
    // arms it stops at.
    Box b = boundsOf(figure.torso);
    // The fill overshoots the torso by 20, so the mask decides the edge. The head's line uses the
    // same growth of 3 as the mask, so its outer half shows as a dark rim along the chin.
    out += "<g mask=\"url(#" + id + "b)\"><g clip-path=\"url(#" + id + "g)\">" +
           rect(b.left - 20, b.top - 20, b.width() + 40, b.height() + 40, "url(#" + id + "c)") + s.details +
           stroked(figure.torso, o.deep, 10) + stroked(insetOf(figure.head, -3), o.deep, 9);
    // A tile's masks have no holes for the arms, so it needs no rims round them.
    if (onToy)
        for (const auto& arm : figure.arms)
            out += stroked(insetOf(arm, -3), o.deep, 9);
    // The garment's own border is stroked outside the clip group but still inside the body mask:
    // the clip would halve the hem line, and the mask hides the borders beyond the torso.
    out += stroked(insetOf(figure.torso, 10), "#ffffff", 2.5, "stroke-dasharray=\"9 7\" opacity=\"0.8\"") +
           "</g><path d=\"" + s.area + "\" fill=\"none\" stroke=\"" + o.deep +
           "\" stroke-width=\"4\"/></g>\n";
    // This mask leaves out just the head and, on the toy, the arms, so a skirt can swing past the
    // torso's edge.
    out += "<g mask=\"url(#" + id + "f)\">" + s.loose + "</g>\n";
    // Sleeves come last and carry their own clips, since they lie on the arms that both masks keep
    // clear. A reach of 0 has to be skipped, because sleeveOf would still draw a cuff at the
    // shoulder.
    if (o.sleeve > 0)
        for (std::size_t k = 0; k < figure.arms.size(); ++k)
            out += sleeveOf(figure, figure.arms[k], o, id + "s" + std::to_string(k), id + "c");
    return out;
}

// What outfit n covers, so that its strip tile shows it as large as the tile allows: a skirt's flare to
// the sides, the hem down the torso, the sleeves.
Box outfitBounds(const DressFigure& figure, int outfit) {
    const Outfit& o = outfitOf(outfit);
    Cut c = cutOf(figure);
    std::string style = o.style;
    // Half widths as shares of the torso's width, slightly more than the skirt flares of 0.7 and
    // 0.56.
    double half = style == "tutu" ? 0.72 : style == "dress" ? 0.6 : 0.5;
    // The torso's own sides are taken into account as well, because the garment is centred under
    // the head and the torso may lean to one side.
    Box out{std::min(c.b.left, c.cx - c.w * half), c.chin - 16, std::max(c.b.right, c.cx + c.w * half),
            outfitShapes(figure, outfit).hem + 10};
    if (o.sleeve > 0)
        for (const auto& arm : figure.arms) {
            // The whole arm counts, even under a short sleeve, but the top stays just above the
            // chin however high the arm reaches.
            Box a = boundsOf(arm);
            out = {std::min(out.left, a.left), out.top, std::max(out.right, a.right),
                   std::max(out.bottom, a.bottom)};
        }
    return out;
}

// ---- decorations at the neck ----

// Where a decoration sits: the chin's lowest point, the neck's width there and the decoration's unit
// size, which keeps it within the neck.
struct Neck {
    // The chin's point, the torso's width just below it, and the unit that every decoration is
    // measured in.
    double x, y, width, s;
};

// The smaller limit wins: a head 300 wide allows 45 and a neck 200 wide allows 38, so s is 38. A
// bow tie reaching 1.5 s to each side is then 57 from the middle, well inside the neck's 100.
Neck neckOf(const DressFigure& figure) {
    Cut c = cutOf(figure);
    auto [left, right] = spanAt(figure.torso, c.chin + 8);
    double width = right - left;
    return {c.cx, c.chin, width, std::min(boundsOf(figure.head).width() * 0.15, width * 0.19)};
}

// A band round the neck: the chin's outline widened, so it hugs the chin and ends where the torso does.
std::string collar(const DressFigure& figure, const std::string& colour, double width) {
    // Pushing the centre line out by half the width plus 1 puts the band's inner edge 1 outside
    // the head. A band 20 wide covers 1 to 21, of which the mask hides the first 2. The stroke
    // goes round the whole head, and the torso mask leaves the part at the neck.
    return stroked(insetOf(figure.head, -width / 2 - 1), colour, width, "stroke-linejoin=\"round\"");
}

// Shapes hang from the chin in units of s and are not trimmed here; decorationDrawing masks them.
std::string decorationShapes(const DressFigure& figure, int decoration) {
    Neck n = neckOf(figure);
    double s = n.s, x = n.x;
    const std::string line = "stroke=\"#5a3040\" stroke-width=\"3\"";
    // Wraps numbers above 8 back to 1, so 9 is the bow tie; 8 itself falls to the default.
    switch ((decoration - 1) % kDressChoices + 1) {
        case 1: {  // bow tie
            // The wings are 0.8 s high above the knot, so a centre 0.95 s down leaves them 0.15 s
            // below the chin.
            double y = n.y + s * 0.95;
            return filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z M%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x, y,
                            x - s * 1.5, y - s * 0.8, x - s * 1.5, y + s * 0.8, x, y, x + s * 1.5,
                            y - s * 0.8, x + s * 1.5, y + s * 0.8),
                          "#ff5a6e", line + " stroke-linejoin=\"round\"") +
                   circle(x, y, s * 0.38, "#d9304a", line) + circle(x - s * 0.9, y, s * 0.15, "#ffffff") +
                   circle(x + s * 0.9, y, s * 0.15, "#ffffff");
        }
        case 2: {  // flower on a green band
            // The petals nearest the chin stand 60 degrees from the horizontal and reach up about
            // 1.11 s, so a centre 1.2 s down keeps them just clear of it.
            double y = n.y + s * 1.2;
            std::string out = collar(figure, "#7fdc8a", s * 0.4);
            for (int k = 0; k < 6; ++k) {
                double a = k * kPi / 3;
                out += circle(x + s * 0.7 * std::cos(a), y + s * 0.7 * std::sin(a), s * 0.5, "#ffffff", line);
            }
            return out + circle(x, y, s * 0.45, "#ffc93a", line);
        }
        case 3: {  // bell collar
            // The curves reach half way to their control points, so the bell runs from about y -
            // 0.1 s to y + s, and the clapper straddles its lower rim.
            double y = n.y + s * 0.6;
            return collar(figure, "#ff5a6e", s * 0.6) +
                   filled(
                       f("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z", x - s * 0.7, y + s * 0.9,
                         x, y - s * 1.1, x + s * 0.7, y + s * 0.9, x, y + s * 1.1, x - s * 0.7, y + s * 0.9),
                       "#ffd84a", line) +
                   circle(x, y + s * 0.95, s * 0.18, "#5a3040");
        }
        case 4: {  // star medal on a ribbon
            // The ribbon ends 1.2 s below the chin, while the star's top tip is at 0.9 s and is
            // painted later, so the star hides the ribbon's end.
            double y = n.y + s * 0.3;
            return collar(figure, "#6fc8ff", s * 0.45) +
                   filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x - s * 0.4, y - s * 0.2,
                            x + s * 0.4, y - s * 0.2, x + s * 0.3, y + s * 0.9, x - s * 0.3, y + s * 0.9),
                          "#3b8fd0") +
                   filled(starPath(x, y + s * 1.5, s * 0.9), "#ffd84a", line + " stroke-linejoin=\"round\"");
        }
        case 5: {  // striped scarf with a tail
            // Both collars start 1 outside the head, so the narrow cream one lies along the chin's
            // edge of the orange one, not down its middle.
            double y = n.y + s * 0.2;
            return collar(figure, "#ff8a3d", s * 1.0) + collar(figure, "#fff6c8", s * 0.25) +
                   filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x + s * 0.3, y, x + s * 1.2, y,
                            x + s * 1.4, y + s * 2.4, x + s * 0.5, y + s * 2.4),
                          "#ff8a3d", line) +
                   rect(x + s * 0.4, y + s * 1.1, s * 0.9, s * 0.3, "#fff6c8");
        }
        case 6: {  // necktie under a white collar
            // The tip comes to 3.2 s below the chin, the lowest of the decorations;
            // decorationBounds allows 3.4 s. The stripe is rotated about a point near its own
            // centre, as SVG would otherwise swing it round the canvas origin.
            double y = n.y + s * 0.4;
            return collar(figure, "#ffffff", s * 0.5) +
                   filled(f("M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z", x - s * 0.45,
                            y - s * 0.2, x + s * 0.45, y - s * 0.2, x + s * 0.6, y + s * 2.2, x, y + s * 2.8,
                            x - s * 0.6, y + s * 2.2),
                          "#5b8fe0", line + " stroke-linejoin=\"round\"") +
                   rect(x - s * 0.6, y + s * 0.8, s * 1.2, s * 0.3, "#ffd84a",
                        "transform=\"rotate(-20 " + std::to_string(x) + " " + std::to_string(y + s) + ")\"");
        }
        case 7: {  // pearls along the chin with a pink drop
            // The chain runs right round the head; the mask leaves the pearls that lie on the
            // torso. Growing by 0.3 s keeps pearls of radius 0.26 s outside the head's outline.
            Outline chain = insetOf(figure.head, -s * 0.3);
            std::string out;
            for (Vec p : pointsAlong(chain, 44))
                out += circle(p.x, p.y, s * 0.26, "#fffaf0", "stroke=\"#d8c8d0\" stroke-width=\"2\"");
            return out + filled(heartPath(x, n.y + s * 0.95, s * 0.55), "#ff8fb8", line);
        }
        default: {  // big ribbon bow with a heart
            // The loops are painted first, then the tails, then the heart, which covers the point
            // where they all meet.
            double y = n.y + s * 1.0;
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
}

// A decoration is worn at the neck: whatever would reach past the torso's edge, onto the chin or over
// an arm (on the toy; its strip tile has no arms) is not drawn.
std::string decorationDrawing(const DressFigure& figure, int decoration, const std::string& id, bool onToy) {
    // The cut has to be a mask because collars and pearls circle the whole head and would
    // otherwise show beyond the neck.
    return "<defs>" +
           maskOf(id, figure, "<path d=\"" + pathData(insetOf(figure.torso, -1)) + "\" fill=\"#ffffff\"/>",
                  onToy) +
           "</defs><g mask=\"url(#" + id + ")\">" + decorationShapes(figure, decoration) + "</g>\n";
}

Box decorationBounds(const DressFigure& figure) {
    Neck n = neckOf(figure);
    // A neck 200 wide with s = 38 gives 100, as 2.8 s would be 106.4 and reach past the torso;
    // with s = 30 the decoration's own 84 is used.
    double half = std::min(n.width / 2, n.s * 2.8);
    return {n.x - half, n.y - n.s * 0.6, n.x + half, n.y + n.s * 3.4};
}

}  // namespace

// The table has one row fewer than there are choices, because the last choice has no shade here.
// Numbers outside 1 to 7 throw before the table is indexed.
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
    if (colour < 1 || colour >= kDressChoices) throw AssetError("fur colours 1 to 7 are the palette's");
    return shades[colour - 1];
}

// Only the motifs are drawn, at 0.8 opacity and cut to the body's pieces; of the ground just its
// line colour is used, so the fur itself must come from the picture beneath.
std::string patternPicture(const DressFigure& figure, int pattern, const DressShade& ground) {
    std::string out = svgOpen(figure.width, figure.height) + "<defs>" + patternTileDef(pattern, ground, "p") +
                      clipOf(figure.pieces, "body") + "</defs>\n";
    // The raw string needs the ~ delimiter because its text contains a closing bracket followed by
    // a quote, which would end a plain one.
    out += f(
        R"~(<rect x="0" y="0" width="%.0f" height="%.0f" fill="url(#p)" clip-path="url(#body)" opacity="0.8"/>)~",
        figure.width, figure.height);
    return out + "\n</svg>\n";
}

std::string outfitPicture(const DressFigure& figure, int outfit) {
    return svgOpen(figure.width, figure.height) + outfitDrawing(figure, outfit, "o", true) + "</svg>\n";
}

std::string decorationPicture(const DressFigure& figure, int decoration) {
    return svgOpen(figure.width, figure.height) + decorationDrawing(figure, decoration, "n", true) +
           "</svg>\n";
}

// Here the ground is painted too, as a disc in its deep colour. The 6 wide ring is centred on
// radius 58, so the patterned disc of 55 stops exactly at its inner edge, and 120 units show two
// and a half repeats.
std::string patternTile(int pattern, const DressShade& ground, double size) {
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
    // Dividing by the scale turns tile units into drawing units: for a tile of 200 and a box whose
    // longer side is 360 the scale is 0.4, so the edge grows by 5. The width holds as long as
    // feltTile fits the box to the same 0.72 share, and the box must not be empty.
    double scale = size * 0.72 / std::max(b.width(), b.height());
    // The silhouette is grown, flooded with one colour and laid under the drawing. The filter
    // region is a fifth larger on each side so that the grown edge is not cut off, and the percent
    // signs are doubled because the text passes through f.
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

// The bounds are worked out from the same figure as the drawing, in the body canvas's coordinates,
// so the tile can frame the garment without moving it first.
std::string outfitTile(const DressFigure& figure, int outfit, double size) {
    return wornTile(outfitDrawing(figure, outfit, "o", false), outfitBounds(figure, outfit), size);
}

std::string decorationTile(const DressFigure& figure, int decoration, double size) {
    return wornTile(decorationDrawing(figure, decoration, "n", false), decorationBounds(figure), size);
}

}  // namespace assetgen
