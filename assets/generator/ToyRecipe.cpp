/*
 * Turns one toy's JSON recipe into pictures, scene documents and sewing data for cutting, joining,
 * stuffing and dressing the toy. The recipe is read and checked once into a Toy; drawing functions
 * then build SVG text from it, and scene functions build JSON that names the resulting pictures.
 * Both sides compute positions from the same piece bounds and layout functions, which keeps
 * pictures and nodes lined up. Recipe and picture coordinates run y down, design coordinates y up,
 * so conversions between them flip y. Pictures and pattern data are written before the scenes that
 * refer to them.
 */
#include "assets/generator/ToyRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>

#include "assets/generator/Files.h"
#include "assets/generator/Jobs.h"
#include "assets/generator/Json.h"
#include "assets/generator/Picture.h"
#include "assets/generator/ToyDress.h"
#include "assets/generator/ToyFace.h"
#include "assets/generator/ToyGeometry.h"

namespace assetgen {

namespace {

namespace fs = std::filesystem;
using rapidjson::Value;

// The fabric sheet every part is cut from, centred on the design, and the jigsaw board's mat.
constexpr double kSheetWidth = 560, kSheetHeight = 600;
// A design point, y up. It is also where the jigsaw board goes when a recipe gives no "board".
constexpr Vec kSheetCentre{340, 520};
// Dots sit about this far apart along an outline, between these counts per outline.
constexpr double kDotSpacing = 95;
// A perimeter of 300 rounds to 3 dots and is raised to 4; one of 1200 rounds to 13 and is cut to
// 10.
constexpr int kFewestDots = 4, kMostDots = 10;
// The chalk line picture's own length, stretched to each gap between dots.
constexpr double kLineLength = 40;
// Free fabric between neighbouring pieces of one part on the sheet.
constexpr double kPieceGap = 40;
constexpr double kMargin = 8;

// printf-style formatting into a string of any length. The first pass only measures and uses up
// `args`, so the second pass needs its own copy. One extra byte takes the terminator that
// vsnprintf writes and is dropped at the end; if measuring fails, the result is an empty string.
std::string format(const char* pattern, ...) {
    va_list args, again;
    va_start(args, pattern);
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string out(std::size_t(std::max(length, 0)) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), pattern, again);
    va_end(again);
    out.pop_back();
    return out;
}

// `light` and `deep` are the centre and rim of the fabric's gradient, `line` the stroke of the
// outline and the mouth. All three go into the SVG text as they stand in the recipe.
struct Colour {
    std::string light, deep, line;
};

// A patch of colour on a piece, in toy coordinates like the piece's own outline. It may run past
// the edge, because drawing clips it to the piece.
struct Mark {
    Outline outline;
    std::string fill;
    double opacity = 1;
};

// One piece of fabric. Its tag is unique within the toy and names its pictures, its clip path and
// its nodes, while pieces that share a `part` are cut from the same sheet.
struct Piece {
    int tag = 0;
    int part = 0;
    std::string kind;  // what the piece is on the toy ("head", "ear" …), for the sewing pattern's words
    std::string colour;
    Outline outline;  // toy coordinates, y down
    std::vector<Mark> marks;
    bool hasFace = false;
    Vec face;
    double faceWidth = 0;
    // Measured from the outline once, while reading. Its centre is the point that every placement
    // on sheet, board or canvas refers to, so code that changes the outline later must not expect
    // it to follow.
    Box bounds;
};

// The whole recipe after checking. The order of `pieces` matters: they are painted in that order,
// so a later piece covers an earlier one where they overlap.
struct Toy {
    int number = 0;
    std::string name;        // the animal's name in the face parts' files
    bool wholeFace = false;  // the face parts come as eight whole faces
    double width = 0, height = 0;
    Vec board;  // design point of the toy box's centre on the jigsaw board
    std::map<std::string, Colour> colours;
    std::string ground, spots, edge;
    std::vector<Piece> pieces;
    // The highest part number in use. Reading guarantees that each number from 1 up to it has at
    // least one piece.
    int parts = 0;
};

// `where` names the place in the recipe, so that the error leads its author to the bad pair.
Vec readVec(const Value& v, const std::string& where) {
    if (!isNumberPair(v)) throw AssetError(where + ": expected [x, y]");
    return {v[0].GetDouble(), v[1].GetDouble()};
}

// "ellipse": [cx, cy, rx, ry] with an optional "rotate", or "blob": [[x, y], ...].
Outline readShape(JsonObject& object) {
    // The ellipse is looked for first, and a blob becomes mandatory when there is none, so a shape
    // with neither fails here.
    if (const Value* e = object.get("ellipse")) {
        if (!e->IsArray() || e->Size() != 4) object.fail("\"ellipse\" is [cx, cy, rx, ry]");
        for (const auto& n : e->GetArray())
            if (!n.IsNumber()) object.fail("\"ellipse\" is [cx, cy, rx, ry]");
        return ellipseOutline({(*e)[0].GetDouble(), (*e)[1].GetDouble()}, (*e)[2].GetDouble(),
                              (*e)[3].GetDouble(), object.number("rotate", 0));
    }
    const Value& blob = object.require("blob");
    // Fewer than three points enclose no area, and the spline would have nothing to go round.
    if (!blob.IsArray() || blob.Size() < 3) object.fail("\"blob\" needs at least three points");
    std::vector<Vec> controls;
    for (const auto& p : blob.GetArray())
        controls.push_back(readVec(p, object.where() + ".blob"));
    return blobOutline(controls);
}

// Reads and checks the recipe in one pass and throws at the first mistake, before any output is
// written. Each object's rejectUnknown call comes after all its keys have been asked for, optional
// ones included; a new key must be read before that call.
Toy readToy(const std::string& source) {
    auto json = loadJsonFile(source);
    JsonObject top(json, source);
    Toy toy;
    // The default of 0 sends a missing number into the same error as one below 1.
    toy.number = top.integer("toy", 0);
    if (toy.number < 1) top.fail("\"toy\" is the toy's number, from 1");
    toy.name = top.string("name");
    toy.wholeFace = top.boolean("wholeFace", false);
    auto box = top.pair("box", {0, 0});
    toy.width = box.first;
    toy.height = box.second;
    auto board = top.pair("board", {kSheetCentre.x, kSheetCentre.y});
    toy.board = {board.first, board.second};

    // Colours are read before pieces because each piece's colour name is checked against this map.
    const Value& colours = top.require("colours");
    if (!colours.IsObject()) top.fail("\"colours\" must be an object");
    for (const auto& member : colours.GetObject()) {
        JsonObject c(member.value, source + ": colours." + member.name.GetString());
        toy.colours[member.name.GetString()] = {c.string("light"), c.string("deep"), c.string("line")};
        c.rejectUnknown();
    }
    JsonObject fabric(top.require("fabric"), source + ": fabric");
    toy.ground = fabric.string("ground");
    toy.spots = fabric.string("spots");
    toy.edge = fabric.string("edge");
    fabric.rejectUnknown();

    const Value& pieces = top.require("pieces");
    if (!pieces.IsArray() || pieces.Empty()) top.fail("\"pieces\" must be a non-empty array");
    for (rapidjson::SizeType i = 0; i < pieces.Size(); ++i) {
        JsonObject p(pieces[i], source + ": pieces[" + std::to_string(i) + "]");
        Piece piece;
        piece.tag = p.integer("tag", 0);
        piece.part = p.integer("part", 0);
        if (piece.tag < 1 || piece.part < 1) p.fail("\"tag\" and \"part\" count from 1");
        // Tags end up in file names and serve as keys of the sheet layout, so a repeated tag would
        // overwrite one piece's picture and position with another's.
        for (const auto& other : toy.pieces)
            if (other.tag == piece.tag) p.fail("another piece has tag " + std::to_string(piece.tag));
        piece.kind = p.string("kind", "piece");
        piece.colour = p.string("colour");
        // Later code looks colours up with at(), which relies on this check.
        if (!toy.colours.count(piece.colour)) p.fail("no colour \"" + piece.colour + "\"");
        piece.outline = readShape(p);
        // Taken here, right after the shape is known, because everything that places the piece
        // needs the centre.
        piece.bounds = boundsOf(piece.outline);
        if (const Value* marks = p.get("marks")) {
            if (!marks->IsArray()) p.fail("\"marks\" must be an array");
            for (rapidjson::SizeType k = 0; k < marks->Size(); ++k) {
                JsonObject m((*marks)[k], p.where() + ".marks[" + std::to_string(k) + "]");
                Mark mark;
                mark.outline = readShape(m);
                mark.fill = m.string("fill");
                mark.opacity = m.number("opacity", 1);
                m.rejectUnknown();
                piece.marks.push_back(std::move(mark));
            }
        }
        // The first two numbers are the point midway between the eyes, in toy coordinates; the
        // third is the distance between them, from which all sizes of the face follow.
        if (const Value* face = p.get("face")) {
            if (!face->IsArray() || face->Size() != 3) p.fail("\"face\" is [cx, cy, eye distance]");
            piece.hasFace = true;
            piece.face = {(*face)[0].GetDouble(), (*face)[1].GetDouble()};
            piece.faceWidth = (*face)[2].GetDouble();
        }
        p.rejectUnknown();
        toy.parts = std::max(toy.parts, piece.part);
        toy.pieces.push_back(std::move(piece));
    }
    top.rejectUnknown();
    // Part numbers must have no gaps, since pictures and nodes are made for each number in turn.
    // Pieces in parts 1 and 3 alone fail at part 2.
    for (int part = 1; part <= toy.parts; ++part)
        if (std::none_of(toy.pieces.begin(), toy.pieces.end(),
                         [&](const Piece& p) { return p.part == part; }))
            top.fail("part " + std::to_string(part) + " has no pieces");
    return toy;
}

// ---- pictures ----

std::string svgOpen(double w, double h) {
    // Sizes are cut to whole pixels, and the view box has the same size, so one SVG unit is one
    // pixel. Callers with fractional sizes round up first if the edge matters, as canvasFor does.
    return format(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">)~",
                  int(w), int(h), int(w), int(h)) +
           "\n";
}

// Gradients for every colour and the fabric's spots, shared by the pictures of a toy.
std::string defs(const Toy& toy) {
    // The ids made here are the ones the drawing code refers to: "g-" plus the colour's name for a
    // gradient and "spots" for the pattern. A picture that uses pieceDrawing or sheetDrawing must
    // therefore include these definitions.
    std::string out = "<defs>\n";
    for (const auto& [name, c] : toy.colours)
        out +=
            format(
                R"~(<radialGradient id="g-%s" cx="0.35" cy="0.3" r="0.85">)~"
                R"~(<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>)~",
                name.c_str(), c.light.c_str(), c.deep.c_str()) +
            "\n";
    // Two dots on the diagonal of a 36-unit tile give staggered rows. With userSpaceOnUse the
    // tiles are fixed to the picture, not to the shape, so the spots of the uncut and the cut
    // sheet fall in the same places.
    out +=
        format(
            R"~(<pattern id="spots" width="36" height="36" patternUnits="userSpaceOnUse">)~"
            R"~(<circle cx="9" cy="9" r="5" fill="%s"/><circle cx="27" cy="27" r="5" fill="%s"/></pattern>)~",
            toy.spots.c_str(), toy.spots.c_str()) +
        "\n</defs>\n";
    return out;
}

std::string faceOf(const Piece& piece, const Colour& colour) {
    // All measures are shares of the eye distance, so the face scales as one. With w = 100 the
    // eyes sit 50 to each side with radius 20.
    double cx = piece.face.x, cy = piece.face.y, w = piece.faceWidth, r = w * 0.2;
    std::string out;
    // Later elements paint over earlier ones: the cheek goes down first, then the eye, then its
    // two highlights. Both highlights keep the same offset on both eyes, as if lit from one side,
    // and are not mirrored.
    for (double side : {-1.0, 1.0}) {
        double ex = cx + side * w / 2;
        out += format(R"~(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ff8fb8" opacity="0.5"/>)~",
                      cx + side * w * 0.85, cy + w * 0.42, r * 1.2, r * 0.75);
        out += format(R"~(<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#3a2431"/>)~", ex, cy, r);
        out += format(R"~(<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#fff"/>)~", ex + r * 0.35, cy - r * 0.35,
                      r * 0.38);
        out += format(R"~(<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#fff"/>)~", ex - r * 0.3, cy + r * 0.35,
                      r * 0.18);
    }
    // With w = 100 the nose line lies 32 below the eyes and reaches 16 to each side; the mouth
    // then starts 16 × 1.2 = 19.2 below that line.
    double ny = cy + w * 0.32, n = w * 0.16;
    out += format(R"~(<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#5a3040"/>)~",
                  cx - n, ny, cx, ny - n * 0.5, cx + n, ny, cx, ny + n * 1.4, cx - n, ny);
    double my = ny + n * 1.2;
    // Two equal curves meet under the nose. The stroke is 5% of the eye distance but at least 2.5,
    // so the mouth of a face narrower than 50 does not fade away.
    out +=
        format(R"~(<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" )~"
               R"~(stroke-width="%.1f" stroke-linecap="round"/>)~",
               cx - w * 0.3, my, cx - w * 0.15, my + w * 0.2, cx, my, cx + w * 0.15, my + w * 0.2,
               cx + w * 0.3, my, colour.line.c_str(), std::max(2.5, w * 0.05));
    return out + "\n";
}

// The piece as sewn fabric, moved by `offset` from toy coordinates into the picture.
std::string pieceDrawing(const Toy& toy, const Piece& piece, Vec offset, const std::string& idPrefix) {
    // The layers go on from the bottom up: gradient, spots and marks, face, outline, stitches. The
    // outline must follow the clipped group, or spots and marks would cover the inner half of its
    // stroke.
    const Colour& colour = toy.colours.at(piece.colour);
    Outline outline = translated(piece.outline, offset);
    // Prefix plus tag keeps clip ids apart within one picture. Drawing the same piece twice in a
    // picture would need two prefixes.
    std::string d = pathData(outline), clip = idPrefix + std::to_string(piece.tag);
    Box b = boundsOf(outline);
    std::string out =
        format(R"~(<clipPath id="%s"><path d="%s"/></clipPath>)~", clip.c_str(), d.c_str()) + "\n";
    out += format(R"~(<path d="%s" fill="url(#g-%s)"/>)~", d.c_str(), piece.colour.c_str()) + "\n";
    // The spots fill the whole bounding box and marks may stick out, so both depend on this clip
    // to end at the piece's edge.
    out += format(R"~(<g clip-path="url(#%s)">)~", clip.c_str());
    out +=
        format(R"~(<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="url(#spots)" opacity="0.35"/>)~",
               b.left, b.top, b.width(), b.height());
    for (const auto& mark : piece.marks)
        out += format(R"~(<path d="%s" fill="%s" opacity="%.2f"/>)~",
                      pathData(translated(mark.outline, offset)).c_str(), mark.fill.c_str(), mark.opacity);
    out += "</g>\n";
    if (piece.hasFace) {
        // faceOf places the face by the piece's own coordinates, so it gets a copy whose face is
        // moved by the same offset as the outline.
        Piece moved = piece;
        moved.face = {piece.face.x + offset.x, piece.face.y + offset.y};
        out += faceOf(moved, colour);
    }
    out += format(R"~(<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linejoin="round"/>)~",
                  d.c_str(), colour.line.c_str()) +
           "\n";
    // The white running stitch lies 8 inside the edge, well clear of the outline stroke, which
    // reaches 2.5 inwards.
    out += format(R"~(<path d="%s" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-dasharray="9 7" )~"
                  R"~(stroke-linecap="round" opacity="0.9"/>)~",
                  pathData(insetOf(outline, 8)).c_str()) +
           "\n";
    return out;
}

// A picture just big enough for the piece, with the piece's bounds centred in it.
struct PieceCanvas {
    double width, height;
    Vec offset;  // toy coordinates → picture
};

// Rounds up to whole pixels and puts the centre of the bounds at the centre of the canvas. Bounds
// 100.4 wide give 100.4 + 16 = 116.4, so a canvas of 117. Piece and hint both use this canvas, so
// sprites of the two at one point cover each other exactly.
PieceCanvas canvasFor(const Piece& piece) {
    double w = std::ceil(piece.bounds.width() + 2 * kMargin),
           h = std::ceil(piece.bounds.height() + 2 * kMargin);
    Vec c = piece.bounds.centre();
    return {w, h, {w / 2 - c.x, h / 2 - c.y}};
}

std::string piecePicture(const Toy& toy, const Piece& piece) {
    PieceCanvas canvas = canvasFor(piece);
    return svgOpen(canvas.width, canvas.height) + defs(toy) + pieceDrawing(toy, piece, canvas.offset, "c") +
           "</svg>\n";
}

// Where the piece goes: a soft white shape with a dashed edge in the piece's outline colour.
std::string hintPicture(const Toy& toy, const Piece& piece) {
    // The same canvas as the piece's picture; any other size or offset would shift the hint
    // against the piece.
    PieceCanvas canvas = canvasFor(piece);
    std::string d = pathData(translated(piece.outline, canvas.offset));
    return svgOpen(canvas.width, canvas.height) +
           format(R"~(<path d="%s" fill="#ffffff" fill-opacity="0.45" stroke="%s" stroke-width="4" )~"
                  R"~(stroke-dasharray="12 8" stroke-linecap="round" stroke-linejoin="round"/>)~",
                  d.c_str(), toy.colours.at(piece.colour).line.c_str()) +
           "\n</svg>\n";
}

// The whole toy, pieces in their places, standing on a soft shadow.
std::string wholePicture(const Toy& toy) {
    // The padding gives strokes and shadow room outside the toy's box. The same 20 is passed as
    // the drawing offset below, so the two must change together.
    double pad = 20, w = toy.width + 2 * pad, h = toy.height + 2 * pad;
    std::string out = svgOpen(w, h) + defs(toy);
    out += format(R"~(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="16" fill="#5a3040" opacity="0.25"/>)~",
                  w / 2, h - pad - 8, toy.width * 0.36);
    for (const auto& piece : toy.pieces)
        out += pieceDrawing(toy, piece, {pad, pad}, "w");
    return out + "</svg>\n";
}

// The sheet's pinked edge: a rounded rectangle with a zigzag, in sheet coordinates.
Outline sheetOutline() {
    // Walks the rounded rectangle clockwise, spaces points evenly along it and pushes every second
    // one inwards.
    Outline rounded;
    // An 8-unit border keeps the edge's stroke on the picture: the rectangle spans 8 to 552 across
    // and 8 to 592 down.
    double r = 46, w = kSheetWidth - 16, h = kSheetHeight - 16, x0 = 8, y0 = 8;
    Vec corners[4] = {{x0 + w - r, y0 + r}, {x0 + w - r, y0 + h - r}, {x0 + r, y0 + h - r}, {x0 + r, y0 + r}};
    // Corners run top right, bottom right, bottom left, top left. Corner 0 sweeps from -90° (up)
    // to 0° (right), and each later one starts where the one before it stopped turning. The
    // straight sides need no points of their own: they are the edges between one arc's end and the
    // next arc's start.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= 12; ++k) {
            double t = (-90 + 90 * c + 90.0 * k / 12) * 3.14159265358979 / 180;
            rounded.push_back({corners[c].x + r * std::cos(t), corners[c].y + r * std::sin(t)});
        }
    // The arcs are dense and the sides bare, so the points are spread evenly first to give teeth
    // of equal width. The count must stay even: the last point is then an inner one and the first
    // an outer one, and the zigzag closes without a flaw.
    std::vector<Vec> even = pointsAlong(rounded, 180);
    Outline inner = insetOf(even, 5);
    Outline zigzag;
    // Even points stay on the rectangle and odd ones lie 5 inside it, which makes teeth 5 deep.
    for (std::size_t i = 0; i < even.size(); ++i)
        zigzag.push_back(i % 2 ? inner[i] : even[i]);
    return zigzag;
}

std::string sheetDrawing(const Toy& toy) {
    // Ground colour, spots and a running stitch 18 inside the edge. The spots come from defs(),
    // which the caller must put into the same picture.
    std::string d = pathData(sheetOutline());
    return format(R"~(<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>)~",
                  d.c_str(), toy.ground.c_str(), toy.edge.c_str()) +
           format(R"~(<path d="%s" fill="url(#spots)" opacity="0.8"/>)~", d.c_str()) +
           format(
               R"~(<path d="%s" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-dasharray="9 7"/>)~",
               pathData(insetOf(sheetOutline(), 18)).c_str()) +
           "\n";
}

// Sheet coordinates (y down, origin top-left) of a design point.
Vec sheetPoint(Vec design) {
    // The sheet's centre maps to the picture's centre: (340, 520) becomes (280, 300). A design
    // point 100 higher, (340, 620), becomes (280, 200), because y is flipped.
    return {design.x - kSheetCentre.x + kSheetWidth / 2, kSheetCentre.y - design.y + kSheetHeight / 2};
}

// The design points where the pieces of each part lie on the sheet: side by side, centred.
std::map<int, Vec> layOutOnSheet(const Toy& toy) {
    // Maps each piece's tag to the design point of its centre. Parts are laid out independently,
    // since each has a sheet to itself. The result depends on the toy alone, so the pictures and
    // the scene can each call this and get the same places.
    std::map<int, Vec> at;
    for (int part = 1; part <= toy.parts; ++part) {
        // Starting one gap below zero cancels the gap added after the last piece: widths 100 and
        // 150 give -40 + 140 + 190 = 290, which is 100 + 40 + 150.
        double total = -kPieceGap;
        for (const auto& p : toy.pieces)
            if (p.part == part) total += p.bounds.width() + kPieceGap;
        // A row of at most 480 leaves 40 of fabric at each side.
        if (total > kSheetWidth - 80)
            throw AssetError("part " + std::to_string(part) + " is too wide for the fabric sheet");
        // `x` is the left edge of the next piece; the stored point is the middle of its bounds.
        double x = kSheetCentre.x - total / 2;
        for (const auto& p : toy.pieces)
            if (p.part == part) {
                at[p.tag] = {x + p.bounds.width() / 2, kSheetCentre.y};
                x += p.bounds.width() + kPieceGap;
            }
    }
    return at;
}

// Toy coordinates → sheet picture, for a piece whose centre lies at `design`.
Vec sheetOffset(const Piece& piece, Vec design) {
    // The shift that brings the centre of the piece's bounds onto its point of the sheet.
    Vec s = sheetPoint(design), c = piece.bounds.centre();
    return {s.x - c.x, s.y - c.y};
}

// The part printed on the fabric before cutting: its pieces, paler, where they will be cut.
std::string partPicture(const Toy& toy, int part, const std::map<int, Vec>& at) {
    // The group's opacity fades the pieces as a whole, so the layers inside a piece do not shine
    // through one another.
    std::string out =
        svgOpen(kSheetWidth, kSheetHeight) + defs(toy) + sheetDrawing(toy) + R"~(<g opacity="0.6">)~";
    for (const auto& p : toy.pieces)
        if (p.part == part) out += pieceDrawing(toy, p, sheetOffset(p, at.at(p.tag)), "p");
    return out + "</g>\n</svg>\n";
}

// The fabric left after cutting: the sheet with a hole where each piece was.
std::string cutPicture(const Toy& toy, int part, const std::map<int, Vec>& at) {
    // The holes join the sheet's edge as further subpaths of one path. Under the even-odd rule a
    // point inside both sheet and piece counts twice and stays empty, whichever way the outlines
    // turn. The stroke follows the same path, so the holes get the edge colour too.
    std::string d = pathData(sheetOutline()), holes;
    for (const auto& p : toy.pieces)
        if (p.part == part) holes += " " + pathData(translated(p.outline, sheetOffset(p, at.at(p.tag))));
    return svgOpen(kSheetWidth, kSheetHeight) + defs(toy) +
           format(R"~(<path d="%s%s" fill="%s" fill-rule="evenodd" stroke="%s" stroke-width="3"/>)~",
                  d.c_str(), holes.c_str(), toy.ground.c_str(), toy.edge.c_str()) +
           format(R"~(<path d="%s%s" fill="url(#spots)" fill-rule="evenodd" opacity="0.8"/>)~", d.c_str(),
                  holes.c_str()) +
           "</svg>\n";
}

// Dust over the whole sheet, the same for every build: a thin grey film that lets the fabric show
// through, a few soft-edged smudges with a darker rim, fluffy dust bunnies and specks, each with a
// clear outline so the dirt reads as dirt and not as a blur.
std::string dustPicture(const Toy& toy) {
    // The toy's number seeds the sequence: each toy has its own dust, and a rebuild gives the same
    // picture. Toy 1 starts from 12345 + 977 = 13322.
    unsigned state = 12345u + 977u * unsigned(toy.number);
    // A linear congruential generator; unsigned arithmetic wraps by definition, which it relies
    // on. The lowest eight bits are dropped because they repeat after few draws. The 16 bits kept
    // are scaled so that both `lo` and `hi` can occur.
    auto next = [&state](double lo, double hi) {
        state = state * 1103515245u + 12345u;
        return lo + (hi - lo) * double((state >> 8) & 0xffff) / 65535.0;
    };
    // A wobbly closed blob round (cx, cy): a smooth curve through the midpoints of eight points.
    auto blob = [&next](double cx, double cy, double rx, double ry) {
        constexpr int n = 8;
        double px[n], py[n];
        // One draw turns the whole blob, then one per point varies its distance from the centre
        // between 75% and 115%.
        double turn = next(0, 6.283);
        for (int i = 0; i < n; ++i) {
            double a = turn + 6.283 * i / n, k = next(0.75, 1.15);
            px[i] = cx + std::cos(a) * rx * k;
            py[i] = cy + std::sin(a) * ry * k;
        }
        // The path starts midway between the last and the first point. Each point then serves as
        // the control of a quadratic curve that ends at the next midpoint, so neighbouring curves
        // share a tangent and the blob has no corners.
        std::string d = format("M%.1f %.1f", (px[n - 1] + px[0]) / 2, (py[n - 1] + py[0]) / 2);
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            d += format(" Q%.1f %.1f %.1f %.1f", px[i], py[i], (px[i] + px[j]) / 2, (py[i] + py[j]) / 2);
        }
        return d + " Z";
    };
    // Everything is clipped to the zigzag edge, so the dust ends with the fabric. No gradients or
    // spots are used, so defs() is not needed.
    std::string out =
        svgOpen(kSheetWidth, kSheetHeight) +
        format(R"~(<defs><clipPath id="sheet"><path d="%s"/></clipPath></defs>)~",
               pathData(sheetOutline()).c_str()) +
        "\n" +
        format(
            R"~(<g clip-path="url(#sheet)"><rect width="%.0f" height="%.0f" fill="#a89684" opacity="0.5"/>)~",
            kSheetWidth, kSheetHeight);
    // One draw at a time: the order of a call's arguments is not fixed.
    for (int i = 0; i < 9; ++i) {
        double cx = next(40, kSheetWidth - 40), cy = next(40, kSheetHeight - 40);
        double rx = next(40, 80), ry = next(28, 52);
        std::string d = blob(cx, cy, rx, ry);
        out += format(R"~(<path d="%s" fill="#8a7560" opacity="0.55" stroke="#6e5a46" stroke-width="3" )~"
                      R"~(stroke-opacity="0.6" stroke-linejoin="round"/>)~",
                      d.c_str());
    }
    for (int i = 0; i < 7; ++i) {
        double cx = next(40, kSheetWidth - 40), cy = next(40, kSheetHeight - 40), r = next(16, 24);
        std::string puffs;
        // Five circles spaced about a fifth of a turn apart, each nudged a little. One draw sets
        // the angle and one the radius, in separate statements, which fixes their order.
        for (int k = 0; k < 5; ++k) {
            double a = 6.283 * k / 5 + next(-0.3, 0.3);
            puffs += format(R"~(<circle cx="%.1f" cy="%.1f" r="%.1f"/>)~", cx + std::cos(a) * r * 0.7,
                            cy + std::sin(a) * r * 0.55, r * next(0.55, 0.8));
        }
        // The circles are painted twice. The first pass has outlines; the second, fill alone,
        // covers the strokes inside the clump, so that a single rim is left round the whole bunny.
        out += R"~(<g fill="#b3a496" stroke="#6e5a46" stroke-width="2.5">)~" + puffs + "</g>";
        out += format(R"~(<g fill="#b3a496">%s</g>)~", puffs.c_str());
        out += format(R"~(<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" opacity="0.45"/>)~",
                      cx - r * 0.3, cy - r * 0.35, r * 0.22);
        // A short curl of fluff at the right side, given relative to its start by the lower-case
        // q.
        out += format(R"~(<path d="M%.1f %.1f q%.1f %.1f %.1f %.1f" fill="none" stroke="#6e5a46" )~"
                      R"~(stroke-width="2" stroke-linecap="round"/>)~",
                      cx + r, cy, r * 0.5, -r * 0.4, r * 0.9, -r * 0.1);
    }
    // Specks come last and lie over the smudges and bunnies.
    for (int i = 0; i < 40; ++i) {
        double cx = next(10, kSheetWidth - 10), cy = next(10, kSheetHeight - 10), r = next(2.5, 5);
        out += format(R"~(<circle cx="%.0f" cy="%.0f" r="%.1f" fill="#6e5a46" opacity="0.75"/>)~", cx, cy, r);
    }
    return out + "</g>\n</svg>\n";
}

// ---- the scene document ----

class SceneBuilder {
public:
    // Keeps a reference to the document's allocator, from which all its values are made. The
    // document must outlive the builder, and the values may go into that document alone.
    explicit SceneBuilder(rapidjson::Document& doc) : a_(doc.GetAllocator()) {}

    // A negative tag means none, and the member is then left out.
    Value node(const std::string& name, int tag = -1) {
        Value v(rapidjson::kObjectType);
        v.AddMember("kind", "node", a_);
        // The text is copied into the document's memory because `name` is often a temporary. Keys
        // and literals are stored by reference, which suits strings that live as long as the
        // program.
        v.AddMember("name", Value(name.c_str(), a_), a_);
        if (tag >= 0) v.AddMember("tag", tag, a_);
        v.AddMember("children", Value(rapidjson::kArrayType), a_);
        return v;
    }
    // Has no "children" member at first; add() creates it when the sprite gets its first child.
    Value sprite(const std::string& name, int tag, const std::string& picture, Vec at) {
        Value v(rapidjson::kObjectType);
        v.AddMember("kind", "sprite", a_);
        v.AddMember("name", Value(name.c_str(), a_), a_);
        if (tag >= 0) v.AddMember("tag", tag, a_);
        v.AddMember("picture", Value(picture.c_str(), a_), a_);
        v.AddMember("position", pair(at.x, at.y), a_);
        return v;
    }
    // Marks `doc` as a scene document; its root node, on the 680 × 1024 design.
    Value designRoot(rapidjson::Document& doc) {
        // The root comes back unattached. The caller fills it and adds it to the document as
        // "root" at the end, since adding moves it.
        doc.AddMember("format", "quiltora-scene", a_);
        doc.AddMember("version", 1, a_);
        Value root = node("root");
        root.AddMember("size", size(680, 1024), a_);
        return root;
    }
    Value pair(double x, double y) {
        Value v(rapidjson::kArrayType);
        // Two decimals keep the documents short and steady: 12.3456 becomes 12.35. Scales and
        // anchors pass through here as well.
        v.PushBack(std::round(x * 100) / 100, a_).PushBack(std::round(y * 100) / 100, a_);
        return v;
    }
    Value size(int w, int h) {
        Value v(rapidjson::kArrayType);
        v.PushBack(w, a_).PushBack(h, a_);
        return v;
    }
    void add(Value& parent, Value child) {
        if (!parent.HasMember("children")) parent.AddMember("children", Value(rapidjson::kArrayType), a_);
        // PushBack moves the child and leaves the source null. A node must therefore have its own
        // children before it is added to its parent, which is why the scenes are built from the
        // inside out.
        parent["children"].PushBack(child, a_);
    }
    rapidjson::Document::AllocatorType& allocator() { return a_; }

private:
    rapidjson::Document::AllocatorType& a_;
};

// Design coordinates (y up) of a toy point when the piece's centre lies at `design`.
Vec designPoint(const Piece& piece, Vec design, Vec toyPoint) {
    // Measures from the centre of the bounds and flips y: a toy point 10 below the centre ends up
    // 10 lower in the design, at design.y - 10.
    Vec c = piece.bounds.centre();
    return {design.x + toyPoint.x - c.x, design.y - (toyPoint.y - c.y)};
}

// The dots a child joins along the piece's outline, in toy coordinates, the first at its start.
std::vector<Vec> dotsOf(const Piece& piece) {
    // A perimeter of 600 gives 600 / 95 = 6.3, so 6 dots. The scene and the pattern data both take
    // their dots from here and so agree on number and places.
    int count =
        std::clamp(int(std::lround(perimeterOf(piece.outline) / kDotSpacing)), kFewestDots, kMostDots);
    return pointsAlong(piece.outline, count);
}

// One dot group along the piece's outline on the sheet: a guide, the lines, then the dots in tag order.
Value dotGroup(SceneBuilder& b, const std::string& folder, const Piece& piece, Vec design, int index) {
    Value group = b.node("dian" + std::to_string(index));
    b.add(group,
          b.sprite("lunkuo", piece.tag, folder + "/hint" + std::to_string(piece.tag) + ".png", design));
    // Dots are computed in toy coordinates and carried over to where the piece lies on the sheet.
    std::vector<Vec> dots;
    for (Vec p : dotsOf(piece))
        dots.push_back(designPoint(piece, design, p));
    // The last dot closes the outline where the first one is.
    dots.push_back(dots.front());
    // With the first dot repeated at the end, 6 dots become 7 entries and 6 lines. Line t runs
    // from dot t to dot t + 1, so a line bears the tag of the dot it starts from.
    for (std::size_t t = 0; t + 1 < dots.size(); ++t) {
        Vec a = dots[t], c = dots[t + 1];
        double dx = c.x - a.x, dy = c.y - a.y;
        Value line = b.sprite("xian", int(t + 1), "wj_1/wj_shiyong/shuzi/xian.png",
                              {(a.x + c.x) / 2, (a.y + c.y) / 2});
        // atan2 grows anticlockwise in y-up space, and the sign is turned round for the scene: a
        // line going straight up gets -90.
        line.AddMember("rotation", std::round(-std::atan2(dy, dx) * 180 / 3.14159265358979 * 100) / 100,
                       b.allocator());
        // The line picture is 40 long and sits at the middle of the gap. A gap of 90 stretches it
        // by 2.25 in length, while its thickness stays as it is.
        line.AddMember("scale", b.pair(std::hypot(dx, dy) / kLineLength, 1), b.allocator());
        b.add(group, std::move(line));
    }
    for (std::size_t t = 0; t < dots.size(); ++t)
        b.add(group, b.sprite("dian", int(t + 1), "wj_1/wj_shiyong/shuzi/dian.png", dots[t]));
    return group;
}

// Builds the toy's main scene: the dusty sheet with its progress bar, a node for each part with
// its fabric, pieces and dots, and the jigsaw board. `folder` is the directory of the toy's
// pictures relative to the scene.
rapidjson::Document sceneOf(const Toy& toy, const std::string& folder) {
    rapidjson::Document doc(rapidjson::kObjectType);
    SceneBuilder b(doc);
    auto& a = b.allocator();
    Value root = b.designRoot(doc);

    // A 1 × 1 node: its anchor point in fractions is then a point of its own space, which is how the
    // jigsaw zoom grows the board about a slot.
    Value doll = b.node("doll");
    doll.AddMember("size", b.size(1, 1), a);
    doll.AddMember("anchor", b.pair(0.5, 0.5), a);

    // Children of the sheet are placed in the sheet picture's own space, so its middle is half its
    // width and height and not the design point used for the sheet itself.
    Value sheet = b.sprite("bu", -1, folder + "/bu.png", kSheetCentre);
    b.add(sheet, b.sprite("zangwu", -1, folder + "/zangwu.png", {kSheetWidth / 2, kSheetHeight / 2}));
    Value panel = b.sprite("jindu", -1, "1_bj/jindu.png", {kSheetWidth / 2, kSheetHeight + 56});
    Value bar = b.sprite("pro", -1, "1_bj/pro.png", {179, 42});
    // A progress bar has the same members as a sprite plus a percentage, so it is made as a sprite
    // and then given its real kind.
    bar["kind"] = "progress";
    bar.AddMember("percent", 0, a);
    // The bar goes into the panel before the panel goes into the sheet; after a move the local
    // value is empty.
    b.add(panel, std::move(bar));
    b.add(sheet, std::move(panel));
    b.add(doll, std::move(sheet));

    // The same layout the part pictures were drawn with, so a piece's sprite falls exactly on its
    // print and its hole.
    auto at = layOutOnSheet(toy);
    for (int part = 1; part <= toy.parts; ++part) {
        Value node = b.node("bu" + std::to_string(part));
        std::string stem = folder + "/part" + std::to_string(part);
        b.add(node, b.sprite("bu1", -1, stem + ".png", kSheetCentre));
        b.add(node, b.sprite("bu2", -1, stem + "_cut.png", kSheetCentre));
        Value pieces = b.node("bu");
        Value outline = b.node("dian");
        // Dot groups are numbered from 1 within a part, in the order of the part's pieces, while
        // the sprites inside carry tags of their own.
        int group = 0;
        for (const auto& p : toy.pieces) {
            if (p.part != part) continue;
            b.add(pieces,
                  b.sprite("suipian", p.tag, folder + "/piece" + std::to_string(p.tag) + ".png", at[p.tag]));
            b.add(outline, dotGroup(b, folder, p, at[p.tag], ++group));
        }
        b.add(node, std::move(pieces));
        b.add(node, std::move(outline));
        b.add(doll, std::move(node));
    }

    Value board = b.node("pintu");
    b.add(board, b.sprite("dian_di", -1, "1_bj/pintu.png", toy.board));
    Value hints = b.node("di"), slots = b.node("bu");
    for (const auto& p : toy.pieces) {
        // The middle of the toy's box goes to the board's point. In a toy 400 wide, a piece
        // centred at x = 150 lies 50 left of the board's centre; y is subtracted because the
        // recipe counts downwards.
        Vec design{toy.board.x + (p.bounds.centre().x - toy.width / 2),
                   toy.board.y - (p.bounds.centre().y - toy.height / 2)};
        // Hint and slot share one point and one canvas size, so the piece exactly covers its hint.
        b.add(hints, b.sprite("di", p.tag, folder + "/hint" + std::to_string(p.tag) + ".png", design));
        b.add(slots, b.sprite("cao", p.tag, folder + "/piece" + std::to_string(p.tag) + ".png", design));
    }
    b.add(board, std::move(hints));
    b.add(board, std::move(slots));
    b.add(doll, std::move(board));

    b.add(root, std::move(doll));
    // The root is moved into the document here, after the whole tree hangs on it.
    doc.AddMember("root", root, a);
    return doc;
}

// ---- the sewn and stuffed toy ----

// The stuffing screen's doll stands here, at this scale; its stitching animation is laid out to match
// ("1_saimianhua.csb" places the dolls the same way).
constexpr Vec kStuffCentre{300, 560};
// Applied to the doll node, so the stitches and the needle inside it are given at the canvas's
// full size.
constexpr double kStuffScale = 0.8;
// The whole toy's canvas: the toy's box with this margin on every side.
constexpr double kBodyPad = 20;

// The first piece with a face counts as the head; a toy without one throws. The pointer leads into
// toy.pieces, so it lasts while that toy lives and its list is unchanged.
const Piece* headOf(const Toy& toy) {
    for (const auto& p : toy.pieces)
        if (p.hasFace) return &p;
    throw AssetError("toy " + std::to_string(toy.number) + " has no piece with a \"face\"");
}

// Adds the body canvas's margin, so the result is in canvas coordinates. Code that works in toy
// coordinates must take the margin off again, as patternData does.
FaceSpot faceSpotOf(const Toy& toy) {
    const Piece* head = headOf(toy);
    return {{head->face.x + kBodyPad, head->face.y + kBodyPad},
            head->faceWidth,
            toy.colours.at(head->colour).line};
}

// The whole toy without its face, every piece swollen by `puff`, with rosy cheeks: SVG elements on
// the body's canvas.
std::string bodyDrawing(const Toy& toy, double puff) {
    // Works on a copy, since outlines and face flags are changed for this drawing alone.
    Toy swollen = toy;
    for (auto& p : swollen.pieces) {
        // A negative inset pushes the outline outwards by `puff`. Marks keep their size, and so do
        // the stored bounds, which pieceDrawing does not read.
        if (puff > 0) p.outline = insetOf(p.outline, -puff);
        // Switches off the built-in face, because the eyes, nose and mouth are separate pictures
        // laid over this one.
        p.hasFace = false;
    }
    double w = toy.width + 2 * kBodyPad, h = toy.height + 2 * kBodyPad;
    std::string out = defs(toy);
    out += format(R"~(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="14" fill="#5a3040" opacity="0.25"/>)~",
                  w / 2, h - kBodyPad - 6, toy.width * 0.36 + puff);
    for (const auto& piece : swollen.pieces)
        out += pieceDrawing(swollen, piece, {kBodyPad, kBodyPad}, "s");
    // Asks the original toy: no piece of the swollen copy has a face any more, so looking for its
    // head would throw.
    FaceSpot face = faceSpotOf(toy);
    // Same places and radii as the cheeks in faceOf: 0.24 and 0.15 of the eye distance. They come
    // after all pieces, so none of them covers the blush.
    for (double side : {-1.0, 1.0})
        out += format(R"~(<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ff8fb8" opacity="0.5"/>)~",
                      face.centre.x + side * face.width * 0.85, face.centre.y + face.width * 0.42,
                      face.width * 0.24, face.width * 0.15);
    return out;
}

std::string bodyPicture(const Toy& toy, double puff) {
    // The bare elements are kept apart in bodyDrawing because the colour tiles frame them in a
    // picture of their own.
    return svgOpen(toy.width + 2 * kBodyPad, toy.height + 2 * kBodyPad) + bodyDrawing(toy, puff) + "</svg>\n";
}

// The open seam on the head's right side, in the body's canvas.
std::vector<Vec> seamPoints(const Toy& toy, int count) {
    // Takes the outline points within 35° of straight right of the head's centre and returns
    // `count` of them from top to bottom. `count` must be at least 2, since the spacing divides by
    // count - 1. The result is empty if no point lies in that range.
    const Piece* head = headOf(toy);
    Vec c = head->bounds.centre();
    Outline arc;
    for (Vec p : head->outline) {
        double angle = std::atan2(p.y - c.y, p.x - c.x) * 180 / 3.14159265358979;
        if (angle > -35 && angle < 35) arc.push_back({p.x + kBodyPad, p.y + kBodyPad});
    }
    // An outline may start in the middle of this arc, which would leave its two halves in the
    // wrong order; sorting by height gives one run downwards.
    std::sort(arc.begin(), arc.end(), [](Vec a, Vec b) { return a.y < b.y; });
    std::vector<Vec> out;
    // Picks evenly by index, both ends included: from 31 points, 6 picks are 0, 6, 12, 18, 24 and
    // 30. With fewer points than picks, some points repeat.
    for (int k = 0; k < count && !arc.empty(); ++k)
        out.push_back(arc[std::size_t(double(k) / (count - 1) * double(arc.size() - 1))]);
    return out;
}

std::string seamPicture(const Toy& toy) {
    double w = toy.width + 2 * kBodyPad, h = toy.height + 2 * kBodyPad;
    // The seam is drawn through 7 points, while the stitching scene takes 6 from the same arc, so
    // the two share the ends but not all points between.
    std::vector<Vec> points = seamPoints(toy, 7);
    std::string d;
    for (std::size_t k = 0; k < points.size(); ++k)
        d += format(k ? " L%.1f %.1f" : "M%.1f %.1f", points[k].x, points[k].y);
    std::string out = svgOpen(w, h);
    out += format(R"~(<path d="%s" fill="none" stroke="#5a3040" stroke-width="9" stroke-linecap="round"/>)~",
                  d.c_str());
    // White puffs sit at the inner points, 6 to the right of the seam. The ends are left out, and
    // the radius alternates between 10 and 7.
    for (std::size_t k = 1; k + 1 < points.size(); ++k)
        out += format(
            R"~(<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" stroke="#d8c8d0" stroke-width="2"/>)~",
            points[k].x + 6, points[k].y, 7.0 + double(k % 2) * 3);
    return out + "\n</svg>\n";
}

// Design points of the doll's canvas (y down) in the doll node's space (y up, about its centre).
Vec dollPoint(const Toy& toy, Vec canvas) {
    // The canvas's top left corner (0, 0) becomes (-w/2, h/2), and its middle becomes the origin.
    double w = toy.width + 2 * kBodyPad, h = toy.height + 2 * kBodyPad;
    return {canvas.x - w / 2, h / 2 - canvas.y};
}

// The needle closing the seam stitch by stitch, on the stuffing screen's doll.
rapidjson::Document stitchScene(const Toy& toy) {
    rapidjson::Document doc(rapidjson::kObjectType);
    SceneBuilder b(doc);
    auto& a = b.allocator();
    Value root = b.designRoot(doc);
    Value doll = b.node("doll");
    doll.AddMember("position", b.pair(kStuffCentre.x, kStuffCentre.y), a);
    doll.AddMember("scale", kStuffScale, a);
    std::vector<Vec> points = seamPoints(toy, 6);
    // At 60 frames per second a stitch takes a third of a second.
    const int step = 20;  // frames per stitch
    Value tracks(rapidjson::kArrayType);
    auto key = [&](int frame, Value value) {
        Value k(rapidjson::kObjectType);
        k.AddMember("frame", frame, a);
        k.AddMember("value", value, a);
        return k;
    };
    for (std::size_t k = 0; k < points.size(); ++k) {
        std::string name = "zhenjiao" + std::to_string(k + 1);
        Value stitch = b.sprite(name, int(k + 1), "wj_1/saimianhua/zhenjiao.png", dollPoint(toy, points[k]));
        stitch.AddMember("opacity", 0, a);
        b.add(doll, std::move(stitch));
        Value track(rapidjson::kObjectType);
        track.AddMember("target", Value(("doll/" + name).c_str(), a), a);
        track.AddMember("property", "opacity", a);
        Value keys(rapidjson::kArrayType);
        // Two zero keys hold the stitch hidden until the needle arrives; a fade of 6 frames
        // follows. The third stitch stays hidden up to frame 60 and is fully there at 66.
        keys.PushBack(key(0, Value(0)), a);
        keys.PushBack(key(int(k + 1) * step, Value(0)), a);
        keys.PushBack(key(int(k + 1) * step + 6, Value(255)), a);
        track.AddMember("keys", keys, a);
        tracks.PushBack(track, a);
    }
    Value needle = b.sprite("zhen", -1, "wj_1/saimianhua/zhen.png", dollPoint(toy, points.front()));
    needle.AddMember("anchor", b.pair(0.1, 0.9), a);
    b.add(doll, std::move(needle));
    Value track(rapidjson::kObjectType);
    track.AddMember("target", "doll/zhen", a);
    track.AddMember("property", "position", a);
    Value keys(rapidjson::kArrayType);
    for (std::size_t k = 0; k < points.size(); ++k) {
        Vec p = dollPoint(toy, points[k]);
        // Halfway into each step the needle is drawn back by (30, 12), and at the step's end it is
        // on the point: frames 10 and 20 for the first stitch, 30 and 40 for the second.
        keys.PushBack(key(int(k + 1) * step - step / 2, b.pair(p.x + 30, p.y + 12)), a);
        keys.PushBack(key(int(k + 1) * step, b.pair(p.x, p.y)), a);
    }
    track.AddMember("keys", keys, a);
    tracks.PushBack(track, a);
    b.add(root, std::move(doll));
    doc.AddMember("root", root, a);
    Value timeline(rapidjson::kObjectType);
    timeline.AddMember("fps", 60, a);
    // One step more than there are stitches, so the last fade can finish: 6 stitches give 140
    // frames, and the last one is complete at 126.
    timeline.AddMember("duration", int(points.size() + 1) * step, a);
    timeline.AddMember("tracks", tracks, a);
    doc.AddMember("timeline", timeline, a);
    return doc;
}

// The face parts' files: what the toy wears, and its strip tile.
std::string facePartFile(const Toy& toy, const char* part, const std::string& n, bool worn) {
    // A whole face has one set of files, so `part` plays no role in its names. Otherwise choice 3
    // of "bizi" is "wj_bizi3.png" in the toy's own folder when worn, and in the shared tile folder
    // the toy's name replaces the "wj" prefix.
    if (toy.wholeFace)
        return (worn ? "wj_2/wj_" + toy.name + "/" : "wj_2/ui/") + toy.name + "_yanbizui" + n + ".png";
    return worn ? "wj_2/wj_" + toy.name + "/wj_" + part + n + ".png"
                : "wj_2/ui/" + toy.name + "_" + part + n + ".png";
}

// Turns the document into text and reads that text back in strict mode before anything is written.
// A scene that does not parse throws with the reader's message, and its file is not replaced.
void checkedScene(const rapidjson::Document& doc, const std::string& source, const fs::path& root,
                  const fs::path& output, std::vector<std::string>& written) {
    std::string text = toJsonText(doc), error;
    auto scene = engine::parseSceneDocument(text, error, engine::SceneReadMode::Strict);
    if (!scene) throw AssetError(source + " → " + output.filename().string() + ": " + error);
    checkScenePictures(*scene, source, root.string());
    writeFileAtomically(output.string(), text);
    written.push_back(output.string());
}

// ---- the dress-up screen ----

// The stuffed toy's puff, as the stuffing screen's full body ("sai3") has it.
constexpr double kStuffedPuff = 10;

// The toy in fur colour `colour` (1 to 7): the head's colour takes the shade, every other colour its
// deeper tones; 8 is the toy as its recipe has it.
Toy recoloured(const Toy& toy, int colour) {
    // The last choice keeps the recipe's colours and needs no shade.
    if (colour == kDressChoices) return toy;
    DressShade shade = dressShade(colour);
    // The copy takes the new colours, while `main` refers to the head's colour name in the
    // original toy.
    Toy out = toy;
    const std::string& main = headOf(toy)->colour;
    // Other colours start at the shade's deep tone and end at its line tone, so ears or paws with
    // their own colour still stand out from the head.
    for (auto& [name, c] : out.colours)
        c = name == main ? Colour{shade.light, shade.deep, shade.line}
                         : Colour{shade.deep, shade.line, shade.line};
    out.spots = shade.light;
    return out;
}

// The same choice as in recoloured(), reduced to three tones for drawing patterns. For the last
// choice these are the recipe's tones for the head.
DressShade shadeOf(const Toy& toy, int colour) {
    if (colour != kDressChoices) return dressShade(colour);
    const Colour& c = toy.colours.at(headOf(toy)->colour);
    return {c.light, c.deep, c.line};
}

// The torso: the biggest piece below the head's centre, near the middle.
const Piece& torsoOf(const Toy& toy) {
    const Piece* head = headOf(toy);
    const Piece* best = nullptr;
    auto area = [](const Piece& p) { return p.bounds.width() * p.bounds.height(); };
    for (const auto& p : toy.pieces) {
        // y grows downwards, so a centre at or above the head's is passed over, and so is the head
        // itself.
        if (&p == head || p.bounds.centre().y <= head->bounds.centre().y) continue;
        // The allowance is a fifth of the toy's width: 80 for a toy 400 wide. It keeps out arms
        // and feet that lie far to the side, however large they are.
        if (std::abs(p.bounds.centre().x - head->bounds.centre().x) > toy.width * 0.2) continue;
        // On equal areas the earlier piece stays.
        if (!best || area(p) > area(*best)) best = &p;
    }
    if (!best) throw AssetError("toy " + std::to_string(toy.number) + " has no body piece below its head");
    return *best;
}

// Collects the outlines that patterns, outfits and decorations are drawn on. Throws if the toy has
// no head or no torso.
DressFigure dressFigure(const Toy& toy) {
    DressFigure figure;
    figure.width = toy.width + 2 * kBodyPad;
    figure.height = toy.height + 2 * kBodyPad;
    // Swells and shifts a piece exactly as the stuffed body picture does; clothes drawn on
    // unswollen outlines would leave a rim of fur at the edges.
    auto stuffed = [&](const Piece& p) {
        return translated(insetOf(p.outline, -kStuffedPuff), {kBodyPad, kBodyPad});
    };
    for (const auto& p : toy.pieces)
        figure.pieces.push_back(stuffed(p));
    figure.torso = stuffed(torsoOf(toy));
    figure.head = stuffed(*headOf(toy));
    // The `kind` words decide here: a recipe that uses neither of these two leaves the list empty.
    for (const auto& p : toy.pieces)
        if (p.kind == "arm" || p.kind == "paw") figure.arms.push_back(stuffed(p));
    return figure;
}

// "2_N.csb": the finished toy on the dress-up stage, one node per layer, every layer the body's canvas
// centred on the doll, so the pictures line up as they were drawn. The doll breathes.
rapidjson::Document dressScene(const Toy& toy) {
    rapidjson::Document doc(rapidjson::kObjectType);
    SceneBuilder b(doc);
    auto& a = b.allocator();
    Value root = b.designRoot(doc);
    // Whole numbers, cut in the same way as the size in svgOpen, so nodes and pictures have equal
    // sizes.
    int w = int(toy.width + 2 * kBodyPad), h = int(toy.height + 2 * kBodyPad);
    const double scale = 0.82;
    Value doll = b.node("doll", toy.number);
    doll.AddMember("position", b.pair(300, 480), a);
    doll.AddMember("anchor", b.pair(0.5, 0.5), a);
    doll.AddMember("size", b.size(w, h), a);
    doll.AddMember("scale", scale, a);
    // Layers are added in this order. They are empty nodes: this scene names no pictures for them.
    std::vector<const char*> layers = {"yanse", "huawen", "yifu"};
    // A whole face takes one layer in place of the three for mouth, eyes and nose.
    if (toy.wholeFace)
        layers.push_back("yanbizui");
    else
        layers.insert(layers.end(), {"zuiba", "yanjing", "bizi"});
    layers.push_back("zhuangshi");
    for (const char* name : layers) {
        Value layer = b.node(name);
        // Centre on centre: with its anchor in its own middle and its position in the middle of
        // the doll, the layer covers the doll's box exactly.
        layer.AddMember("position", b.pair(w / 2.0, h / 2.0), a);
        layer.AddMember("anchor", b.pair(0.5, 0.5), a);
        layer.AddMember("size", b.size(w, h), a);
        b.add(doll, std::move(layer));
    }
    b.add(root, std::move(doll));
    doc.AddMember("root", root, a);
    auto key = [&](int frame, double value) {
        Value k(rapidjson::kObjectType);
        k.AddMember("frame", frame, a);
        k.AddMember("value", value, a);
        k.AddMember("ease", "inout", a);
        return k;
    };
    Value keys(rapidjson::kArrayType);
    // Swells by 3%, from 0.82 to about 0.845, and returns within 120 frames, two seconds. First
    // and last key are equal, so a repeat shows no jump.
    keys.PushBack(key(0, scale), a).PushBack(key(60, scale * 1.03), a).PushBack(key(120, scale), a);
    Value track(rapidjson::kObjectType);
    track.AddMember("target", "doll", a);
    track.AddMember("property", "scale", a);
    track.AddMember("keys", keys, a);
    Value tracks(rapidjson::kArrayType);
    tracks.PushBack(track, a);
    Value timeline(rapidjson::kObjectType);
    timeline.AddMember("fps", 60, a);
    timeline.AddMember("duration", 120, a);
    timeline.AddMember("tracks", tracks, a);
    doc.AddMember("timeline", timeline, a);
    return doc;
}

// The toy's sewing data, which the game's pattern maker reads: each piece's outline and dots in toy
// coordinates (y down) and its fill and line in each fur colour of the dress-up screen, the boxes of
// the face parts the toy wears (by their picture word), and the margin of the body's canvas, on which
// every worn picture is drawn, around the toy's box.
rapidjson::Document patternData(const Toy& toy) {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    // Rounds to two decimals like the scene builder and gives a list of [x, y] pairs; a box
    // becomes such a list with its top left and bottom right corners.
    auto points = [&](const std::vector<Vec>& list) {
        Value out(rapidjson::kArrayType);
        for (Vec p : list) {
            Value v(rapidjson::kArrayType);
            v.PushBack(std::round(p.x * 100) / 100, a).PushBack(std::round(p.y * 100) / 100, a);
            out.PushBack(v, a);
        }
        return out;
    };
    auto box = [&](Box b) { return points({{b.left, b.top}, {b.right, b.bottom}}); };
    auto text = [&](const std::string& t) { return Value(t.c_str(), a); };
    doc.AddMember("toy", toy.number, a);
    // The list helper is used for a single pair, and [0] takes that pair out of its list.
    doc.AddMember("box", points({{toy.width, toy.height}})[0], a);
    Value pieces(rapidjson::kArrayType);
    for (const auto& p : toy.pieces) {
        Value v(rapidjson::kObjectType);
        v.AddMember("tag", p.tag, a);
        v.AddMember("part", p.part, a);
        v.AddMember("kind", text(p.kind), a);
        Value shades(rapidjson::kArrayType);
        for (int c = 1; c <= kDressChoices; ++c) {
            const Colour& shade = recoloured(toy, c).colours.at(p.colour);
            Value pair(rapidjson::kArrayType);
            pair.PushBack(text(shade.light), a).PushBack(text(shade.line), a);
            shades.PushBack(pair, a);
        }
        v.AddMember("shades", shades, a);
        v.AddMember("outline", points(p.outline), a);
        v.AddMember("dots", points(dotsOf(p)), a);
        pieces.PushBack(v, a);
    }
    doc.AddMember("pieces", pieces, a);
    FaceSpot spot = faceSpotOf(toy);
    // Takes off the margin that faceSpotOf added, so the face boxes are in toy coordinates like
    // the outlines. The margin itself is written further down for readers that need the canvas.
    spot.centre = {spot.centre.x - kBodyPad, spot.centre.y - kBodyPad};
    Value face(rapidjson::kObjectType);
    face.AddMember("head", headOf(toy)->tag, a);
    const std::pair<FacePart, const char*> parts[] = {
        {FacePart::Eyes, "yanjing"}, {FacePart::Nose, "bizi"}, {FacePart::Mouth, "zuiba"}};
    Value list(rapidjson::kArrayType);
    for (const auto& [part, name] : parts) {
        // With a whole face the first entry stands for all of it: it keeps the eyes' picture word,
        // but its box is measured for the whole face.
        if (toy.wholeFace && part != FacePart::Eyes) continue;
        Value v(rapidjson::kObjectType);
        v.AddMember("box", box(faceBounds(toy.wholeFace ? FacePart::Whole : part, spot)), a);
        v.AddMember("part", text(name), a);
        list.PushBack(v, a);
    }
    face.AddMember("parts", list, a);
    doc.AddMember("face", face, a);
    doc.AddMember("bodyPad", kBodyPad, a);
    return doc;
}

}  // namespace

// Makes every file of one toy and returns their paths in the order they were written. Each file is
// written as soon as it is ready, so an exception midway leaves the earlier ones in place.
std::vector<std::string> writeToy(const std::string& source, const std::string& sceneOutput) {
    Toy toy = readToy(source);
    fs::path scenePath(sceneOutput);
    // The scene file's name without its extension names the picture folder beside it, and the
    // scene uses the same name in its picture paths.
    std::string folder = scenePath.stem().string();
    fs::path root = scenePath.parent_path(), dir = root / folder;
    std::vector<std::string> written;
    // Renders and writes one picture, with its path relative to the scene's directory. Recipe and
    // path are handed to the renderer as the label of the picture.
    auto drawAt = [&](const std::string& relative, const std::string& svg) {
        std::string path = (root / relative).string();
        writeFileAtomically(path, renderSvgText(svg, source + " → " + relative));
        written.push_back(path);
    };
    auto draw = [&](const std::string& name, const std::string& svg) {
        drawAt(folder + "/" + name + ".png", svg);
    };
    draw("quan", wholePicture(toy));
    std::string sheet = svgOpen(kSheetWidth, kSheetHeight) + defs(toy) + sheetDrawing(toy) + "</svg>\n";
    draw("bu", sheet);
    draw("zangwu", dustPicture(toy));
    // One layout serves both pictures of a part, so the holes fall where the pieces were printed.
    auto at = layOutOnSheet(toy);
    for (int part = 1; part <= toy.parts; ++part) {
        draw("part" + std::to_string(part), partPicture(toy, part, at));
        draw("part" + std::to_string(part) + "_cut", cutPicture(toy, part, at));
    }
    for (const auto& p : toy.pieces) {
        draw("piece" + std::to_string(p.tag), piecePicture(toy, p));
        draw("hint" + std::to_string(p.tag), hintPicture(toy, p));
    }

    // Three stages of filling: flat, half full and full. They share one canvas, so swapping them
    // does not move the toy.
    draw("feng", bodyPicture(toy, 0));
    draw("sai2", bodyPicture(toy, 5));
    draw("sai3", bodyPicture(toy, 10));
    draw("xian", seamPicture(toy));
    FaceSpot face = faceSpotOf(toy);
    double w = toy.width + 2 * kBodyPad, h = toy.height + 2 * kBodyPad;
    const std::pair<FacePart, const char*> parts[] = {
        {FacePart::Eyes, "yanjing"}, {FacePart::Nose, "bizi"}, {FacePart::Mouth, "zuiba"}};
    for (const auto& [part, name] : parts) {
        // For a whole face the loop does its work once, under the eyes' entry; the other two would
        // write the same files again.
        if (toy.wholeFace && part != FacePart::Eyes) continue;
        FacePart drawn = toy.wholeFace ? FacePart::Whole : part;
        for (int n = 1; n <= kFaceChoices; ++n) {
            // Worn parts are drawn on the body's full canvas at the face's place there, so they
            // need no position of their own when laid over the body.
            drawAt(facePartFile(toy, name, std::to_string(n), true),
                   svgOpen(w, h) + faceDrawing(drawn, n, face) + "</svg>\n");
            drawAt(facePartFile(toy, name, std::to_string(n), false), faceTile(drawn, n, face, 100));
        }
    }
    std::string pattern = (dir / "pattern.json").string();
    writeFileAtomically(pattern, toJsonText(patternData(toy)));
    written.push_back(pattern);
    // What the finished toy can wear: colours, patterns in every colour, outfits and decorations, and
    // their strip tiles.
    constexpr double kTile = 100;
    DressFigure figure = dressFigure(toy);
    std::string worn = "wj_2/wj_" + toy.name + "/", tile = "wj_2/ui/" + toy.name + "_";
    // The body tile frames the full canvas, margin and shadow included.
    Box canvas{0, 0, w, h};
    // One counter runs through colours, outfits, decorations and pattern tiles; the patterns have
    // a second loop inside, since each is drawn in each fur colour.
    for (int c = 1; c <= kDressChoices; ++c) {
        std::string n = std::to_string(c);
        Toy coloured = recoloured(toy, c);
        // The same puff as the last stuffing stage and the dress figure, so the toy does not
        // change size between the screens and the clothes fit.
        drawAt(worn + "wj_yanse" + n + ".png", bodyPicture(coloured, kStuffedPuff));
        drawAt(tile + "yanse" + n + ".png", feltTile(bodyDrawing(coloured, kStuffedPuff), canvas, kTile));
        for (int p = 1; p <= kDressChoices; ++p)
            drawAt("wj_2/wj_huawen/" + toy.name + "/" + toy.name + "_huawen" + n + "_" + std::to_string(p) +
                       ".png",
                   patternPicture(figure, p, shadeOf(toy, c)));
        // Here `c` counts patterns, not colours: a pattern has a single tile, shown in the toy's
        // own colours.
        drawAt(tile + "huawen" + n + ".png", patternTile(c, shadeOf(toy, kDressChoices), kTile));
        drawAt(worn + "wj_yifu" + n + ".png", outfitPicture(figure, c));
        drawAt(tile + "yifu" + n + ".png", outfitTile(figure, c, kTile));
        drawAt(worn + "wj_lingjie" + n + ".png", decorationPicture(figure, c));
        drawAt(tile + "lingjie" + n + ".png", decorationTile(figure, c, kTile));
    }
    // Scenes follow the pictures because checkedScene checks the pictures they name. The toy's
    // main scene is the last file to be written.
    checkedScene(dressScene(toy), source, root, root / ("2_" + std::to_string(toy.number) + ".csb"), written);
    checkedScene(stitchScene(toy), source, root,
                 root / ("1_saimianhua_fengxian" + std::to_string(toy.number) + "_animate.csb"), written);
    checkedScene(sceneOf(toy, folder), source, root, scenePath, written);
    return written;
}

}  // namespace assetgen
