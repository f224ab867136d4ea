/*
 * Builds SVG text for a toy's eyes, noses, mouths and whole faces, and for the felt buttons that
 * show them. faceDrawing picks the part's function, and each of these switches on the choice
 * number and joins shapes from small helpers such as circle, arc, star and heart. Positions and
 * nearly all sizes are fractions of the distance between the eyes, so a face scales with its head.
 * faceTile pairs a drawing with the box from faceBounds, and feltTile scales that box into the
 * button. Later SVG elements paint over earlier ones, so the order of joining decides what stays
 * visible.
 */
#include "assets/generator/ToyFace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979;
// The same colour is also written out inside arc and in the lash and lid patterns of oneEye, so a
// new ink has to be changed there as well.
const char* const kInk = "#3a2431";

// Every argument is cast to double, so a pattern may hold only floating-point conversions such as
// %.1f; a %d or %s would read the wrong type.
template <class... Numbers>
std::string f(const char* pattern, Numbers... numbers) {
    // snprintf cuts the text at 511 characters, so long or open-ended drawings are joined from
    // several calls instead of one large pattern.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, double(numbers)...);
    return buffer;
}

std::string circle(double x, double y, double r, const std::string& fill) {
    return f(R"(<circle cx="%.1f" cy="%.1f" r="%.1f")", x, y, r) + " fill=\"" + fill + "\"/>";
}

// Two white catch-lights on a dark eye of radius r.
std::string sparkle(double x, double y, double r) {
    // The offsets do not depend on which eye is drawn, so both eyes look lit from the same upper
    // right.
    return circle(x + r * 0.35, y - r * 0.35, r * 0.36, "#fff") +
           circle(x - r * 0.3, y + r * 0.35, r * 0.17, "#fff");
}

// A closed eye: a dark arc on a white halo, so it shows on dark fur too.
std::string arc(double x, double y, double r, bool up, double stroke) {
    // With y pointing down, a negative dy bows the arc upward. A quadratic curve rises only
    // halfway to its control point: for r = 10 the control lies 14.4 above the ends and the arc
    // peaks 7.2 above them.
    double dy = up ? -r * 0.9 : r * 0.9;
    std::string out;
    // The white pass comes first at double width, so the dark stroke on top leaves a rim on both
    // sides: a stroke of 3.8 over 7.6 shows 1.9 of white each side.
    for (const auto& [colour, width] : {std::pair{"#ffffff", stroke * 2}, std::pair{"#3a2431", stroke}})
        out += f(R"(<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" )", x - r, y, x, y + dy * 1.6,
                 x + r, y) +
               "stroke=\"" + colour + "\" " + f(R"(stroke-width="%.1f" stroke-linecap="round"/>)", width);
    return out;
}

// A round dark eye with two catch-lights in a white rim, so it shows on dark fur too.
std::string darkEye(double x, double y, double r) {
    return circle(x, y, r * 1.22, "#fff") + circle(x, y, r, kInk) + sparkle(x, y, r);
}

std::string star(double x, double y, double r, const std::string& fill) {
    std::string d;
    for (int k = 0; k < 10; ++k) {
        // Ten corners 36 degrees apart alternate between the full radius and 0.45 of it, which
        // gives five points. Starting at -90 degrees puts the first point straight up.
        double t = -kPi / 2 + k * kPi / 5, rr = k % 2 ? r * 0.45 : r;
        d += f(k ? "L%.1f %.1f " : "M%.1f %.1f ", x + rr * std::cos(t), y + rr * std::sin(t));
    }
    return "<path d=\"" + d + "Z\" fill=\"" + fill +
           "\" stroke=\"#b07a10\" stroke-width=\"2\" stroke-linejoin=\"round\"/>";
}

std::string heart(double x, double y, double r, const std::string& fill) {
    // Starts at the bottom tip, curves up the left side to the notch, then returns down the right.
    // The second curve mirrors the first, so a change to one needs the same change in the other.
    return f(R"(<path d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f )", x, y + r * 0.9, x - r * 1.6,
             y - r * 0.1, x - r * 0.8, y - r * 1.3, x, y - r * 0.45) +
           f(R"(C%.1f %.1f %.1f %.1f %.1f %.1f Z")", x + r * 0.8, y - r * 1.3, x + r * 1.6, y - r * 0.1, x,
             y + r * 0.9) +
           " fill=\"" + fill + "\"/>";
}

// `side` is -1 for the left eye on the canvas and 1 for the right; only the lashes and the wink
// depend on it. Number 1 and numbers outside the range fall to the round eye.
std::string oneEye(int number, double x, double y, double r, int side) {
    switch (number) {
        case 2:  // big and sparkly, with a sky-blue iris
            return circle(x, y, r * 1.25, "#fff") + circle(x, y, r * 1.05, "#4aa3e0") +
                   circle(x, y, r * 0.6, kInk) + sparkle(x, y, r * 1.1);
        case 3:  // happy, closed
            // The arc is lowered by 0.3 r because it bulges upward by 0.72 r; that leaves it
            // roughly centred on the eye's own spot.
            return arc(x, y + r * 0.3, r, true, r * 0.38);
        case 4:  // with lashes
            // Both lashes start close to the dark eye's edge. Their `l` steps are relative, and
            // multiplying by `side` makes them sweep outward on either eye.
            return darkEye(x, y, r) +
                   f(R"(<path d="M%.1f %.1f l%.1f %.1f M%.1f %.1f l%.1f %.1f" stroke="#3a2431" )",
                     x + side * r * 0.7, y - r * 0.7, side * r * 0.45, -r * 0.45, x + side * r * 0.95,
                     y - r * 0.2, side * r * 0.55, -r * 0.15) +
                   f(R"(stroke-width="%.1f" stroke-linecap="round"/>)", r * 0.22);
        case 5:
            return star(x, y, r * 1.3, "#ffd84a");
        case 6:
            return heart(x, y, r * 1.1, "#ff5d8f");
        case 7:  // a wink: the right eye closed
            return side > 0 ? arc(x, y + r * 0.3, r, true, r * 0.38) : darkEye(x, y, r);
        case 8:  // sleepy: a lid over the top half
            // The catch-lights go in before the lid, which then hides the upper part of the larger
            // one. The lid's radius of 1.05 r covers the dark eye but leaves some of the white rim
            // showing above it.
            return circle(x, y, r * 1.22, "#fff") + circle(x, y, r, kInk) + sparkle(x, y + r * 0.3, r * 0.8) +
                   f(R"(<path d="M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f Z" fill="#f4c9d8"/>)", x - r * 1.05, y,
                     r * 1.05, r * 1.05, x + r * 1.05, y) +
                   f(R"(<path d="M%.1f %.1f L%.1f %.1f" stroke="#3a2431" stroke-width="%.1f" stroke-linecap="round"/>)",
                     x - r * 1.05, y, x + r * 1.05, y, r * 0.25);
        default:  // round, with two catch-lights
            return darkEye(x, y, r);
    }
}

std::string eyes(int number, const FaceSpot& face) {
    double r = face.width * 0.2;
    std::string out;
    for (int side : {-1, 1})
        out += oneEye(number, face.centre.x + side * face.width / 2, face.centre.y, r, side);
    return out;
}

std::string nose(int number, const FaceSpot& face) {
    // `n` is roughly half a nose's width. For eyes 100 apart the nose is centred 32 below the eye
    // line and n is 16, so the widest choice reaches 24 to each side, inside the 30 that
    // faceBounds allows.
    double x = face.centre.x, y = face.centre.y + face.width * 0.32, n = face.width * 0.16;
    switch (number) {
        case 2:
            return heart(x, y, n * 0.9, "#ff6f9c");
        case 3:
            return circle(x, y, n * 0.8, "#5a3040") + circle(x - n * 0.3, y - n * 0.3, n * 0.25, "#fff");
        case 4:
            return f(R"(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#8a5a3c"/>)", x, y, n * 1.2,
                     n * 0.7);
        case 5:
            return f(
                R"(<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#ff8fb8" stroke="#c0507a" stroke-width="2" stroke-linejoin="round"/>)",
                x - n * 0.8, y - n * 0.4, x + n * 0.8, y - n * 0.4, x, y + n * 0.7);
        case 6:
            return star(x, y, n, "#ffb38a");
        case 7:
            return f(R"(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#2e1a24"/>)", x, y, n * 1.5,
                     n * 0.9) +
                   f(R"(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#fff" opacity="0.8"/>)",
                     x - n * 0.5, y - n * 0.35, n * 0.4, n * 0.22);
        case 8:
            return circle(x - n * 0.45, y, n * 0.28, "#5a3040") +
                   circle(x + n * 0.45, y, n * 0.28, "#5a3040") +
                   f(R"(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="none" stroke="#c0507a" stroke-width="2.5"/>)",
                     x, y, n * 1.1, n * 0.75);
        default:
            return f(R"(<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#5a3040"/>)",
                     x - n, y - n * 0.4, x, y - n * 0.9, x + n, y - n * 0.4, x, y + n * 1.0, x - n,
                     y - n * 0.4);
    }
}

std::string mouth(int number, const FaceSpot& face) {
    // `w` is half the width of the widest mouths. The line thickness stops shrinking at 2.5, so
    // eyes 40 apart get 2.5 and not 2.
    double x = face.centre.x, y = face.centre.y + face.width * 0.52, w = face.width * 0.3,
           s = std::max(2.5, face.width * 0.05);
    auto stroke = [&](const std::string& d) {
        return "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + face.line + "\" stroke-width=\"" +
               f("%.1f", s) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
    };
    switch (number) {
        case 2:  // open, with a tongue
            // The curve sinks to half its control depth, 0.75 w, and the tongue ends at 0.72 w, so
            // it just stays inside the mouth.
            return f(R"(<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#b8325a"/>)", x - w * 0.8, y, x,
                     y + w * 1.5, x + w * 0.8, y) +
                   f(R"(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ff8fb8"/>)", x, y + w * 0.5,
                     w * 0.4, w * 0.22);
        case 3:  // a cat's "w"
            // The second call supplies the end point of the last Q, so its leading space is needed
            // to keep the numbers apart.
            return stroke(f("M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f", x - w, y, x - w * 0.5, y + w * 0.6,
                            x, y, x + w * 0.5, y + w * 0.6) +
                          f(" %.1f %.1f", x + w, y));
        case 4:  // a little "o"
            return f(
                R"(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#b8325a" stroke="#8c3050" stroke-width="2"/>)",
                x, y + w * 0.2, w * 0.28, w * 0.34);
        case 5:  // a big grin with teeth
            return f(R"(<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#b8325a"/>)", x - w, y - w * 0.1, x,
                     y + w * 1.4, x + w, y - w * 0.1) +
                   f(R"(<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="3" fill="#fff"/>)",
                     x - w * 0.5, y, w, w * 0.28);
        case 6:  // tongue out
            // The tongue is painted after the smile and its upper ends lie about on that line, so
            // it seems to hang from the lips.
            return stroke(
                       f("M%.1f %.1f Q%.1f %.1f %.1f %.1f", x - w * 0.8, y, x, y + w * 0.5, x + w * 0.8, y)) +
                   f(R"(<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#ff6f9c" stroke="#c0507a" stroke-width="2"/>)",
                     x - w * 0.3, y + w * 0.2, x + w * 0.1, y + w * 1.2, x + w * 0.4, y + w * 0.15);
        case 7:  // a crooked grin
            return stroke(f("M%.1f %.1f Q%.1f %.1f %.1f %.1f", x - w * 0.7, y + w * 0.2, x + w * 0.1,
                            y + w * 0.55, x + w * 0.8, y - w * 0.2));
        case 8:  // heart lips
            return heart(x, y + w * 0.25, w * 0.42, "#ff4f86");
        default:  // a gentle smile
            return stroke(f("M%.1f %.1f Q%.1f %.1f %.1f %.1f", x - w, y, x - w * 0.5, y + w * 0.65, x, y) +
                          f(" Q%.1f %.1f %.1f %.1f", x + w * 0.5, y + w * 0.65, x + w, y));
    }
}

}  // namespace

std::string faceDrawing(FacePart part, int number, const FaceSpot& face) {
    switch (part) {
        case FacePart::Eyes:
            return eyes(number, face) + "\n";
        case FacePart::Nose:
            return nose(number, face) + "\n";
        case FacePart::Mouth:
            return mouth(number, face) + "\n";
        case FacePart::Whole:
            // One number picks all three parts, so whole face 3 is eyes 3, nose 3 and mouth 3.
            return eyes(number, face) + nose(number, face) + mouth(number, face) + "\n";
    }
    return "";
}

Box faceBounds(FacePart part, const FaceSpot& face) {
    double x = face.centre.x, y = face.centre.y, w = face.width;
    switch (part) {
        case FacePart::Eyes:
            return {x - w * 0.85, y - w * 0.4, x + w * 0.85, y + w * 0.35};
        case FacePart::Nose:
            return {x - w * 0.3, y + w * 0.12, x + w * 0.3, y + w * 0.5};
        case FacePart::Mouth:
            return {x - w * 0.38, y + w * 0.4, x + w * 0.38, y + w * 0.95};
        case FacePart::Whole:
            break;
    }
    return {x - w * 0.85, y - w * 0.4, x + w * 0.85, y + w * 0.95};
}

std::string feltTile(const std::string& drawing, Box b, double size) {
    // Dividing by the longer side keeps the proportions, and the box must have some extent. A 170
    // by 135 box on a 200 tile is scaled by 144 / 170, about 0.85.
    double inner = size * 0.72, scale = inner / std::max(b.width(), b.height());
    Vec c = b.centre();
    std::string out =
        f(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%.0f" viewBox="0 0 %.0f %.0f">)",
          size, size, size, size) +
        "\n";
    out += f(
        R"(<rect x="4" y="4" width="%.1f" height="%.1f" rx="%.1f" fill="#fff6e8" stroke="#e7a9c0" stroke-width="4"/>)",
        size - 8, size - 8, size * 0.24);
    out += f(
        R"(<rect x="11" y="11" width="%.1f" height="%.1f" rx="%.1f" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-dasharray="9 7"/>)",
        size - 22, size - 22, size * 0.18);
    // SVG applies these from right to left: the box's centre moves to the origin, is scaled, then
    // moves to the tile's middle. The `~` delimiter is needed because the text itself contains a
    // bracket followed by a quote.
    out += f(R"~(<g transform="translate(%.2f %.2f) scale(%.4f) translate(%.2f %.2f)">)~", size / 2, size / 2,
             scale, -c.x, -c.y);
    return out + drawing + "</g>\n</svg>\n";
}

std::string faceTile(FacePart part, int number, const FaceSpot& face, double size) {
    return feltTile(faceDrawing(part, number, face), faceBounds(part, face), size);
}

}  // namespace assetgen
