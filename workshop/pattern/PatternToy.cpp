/*
 * Loads a toy's sewing pattern from JSON and supplies the geometry on its outlines. Coordinates
 * become millimetres while they are read, so everything after readPoint works in that unit, with y
 * pointing down. An outline is a closed ring whose last point joins the first, which is why the
 * indices wrap around. Loading stops at the first broken required part with an error text and no
 * toy; notches are computed last, when all pieces are known.
 */
#include "workshop/pattern/PatternToy.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FileRead.h"

namespace pattern {

namespace {
// Far above the largest toy's outlines.
constexpr std::size_t kMaxPatternBytes = 4 << 20;

// Accepts exactly two numbers and leaves the output untouched otherwise.
bool readPoint(const rapidjson::Value& v, Point& out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    out = {v[0].GetDouble() * kMillimetresPerUnit, v[1].GetDouble() * kMillimetresPerUnit};
    return true;
}

// Fails on a missing key, a value that is not an array, one bad point or an empty list. Points are
// appended as they are read, so callers pass an empty vector and ignore its contents after a
// failure.
bool readPoints(const rapidjson::Value& object, const char* key, std::vector<Point>& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsArray()) return false;
    for (const auto& p : it->value.GetArray()) {
        Point point;
        if (!readPoint(p, point)) return false;
        out.push_back(point);
    }
    return !out.empty();
}

std::string text(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

// Absent and non-integer values both become 0, and so does 1.0. The loader relies on this: 0 is no
// valid tag, so a missing tag is caught by the same test as a bad one.
int whole(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

// Twice the area by the shoelace sum; callers use only the sign, which is positive for a ring
// running clockwise on screen. The square (0,0), (10,0), (10,10), (0,10) gives 200.
double signedArea(const Outline& outline) {
    double sum = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Point a = outline[i], b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Where segments ab and cd cross, if they do.
bool crossing(Point a, Point b, Point c, Point d, Point& at) {
    double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y, den = rx * sy - ry * sx;
    if (den == 0) return false;
    double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den, u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / den;
    // Both limits are excluded, so segments that merely touch at an end do not cross. From
    // (0,0)-(10,0) and (5,-5)-(5,5) both t and u are 0.5, and the crossing is (5,0).
    if (t <= 0 || t >= 1 || u <= 0 || u >= 1) return false;
    at = {a.x + t * rx, a.y + t * ry};
    return true;
}

// Where each piece's stitching line goes under or over another piece on the finished toy: the
// points where it crosses that piece's outline.
void findNotches(PatternToy& toy) {
    for (auto& piece : toy.pieces)
        for (const auto& other : toy.pieces) {
            if (other.tag == piece.tag) continue;
            const Outline& line = piece.stitch;
            for (std::size_t i = 0; i < line.size(); ++i) {
                const Point a = line[i], b = line[(i + 1) % line.size()];
                // One end inside the other piece and one outside means the line passes its edge
                // here. The notch is stored as the index of the segment's first point, not as a
                // position.
                if (contains(other.stitch, a) != contains(other.stitch, b)) piece.notches.push_back(i);
            }
        }
}

}  // namespace

Rect boundsOf(const Outline& outline) {
    // Starting from the first point instead of zeros keeps the origin out of the box. An empty
    // outline makes at(0) throw.
    Rect r{outline.at(0).x, outline.at(0).y, outline.at(0).x, outline.at(0).y};
    for (Point p : outline) {
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.top = std::min(r.top, p.y);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

Point outward(const Outline& outline, std::size_t i) {
    // Clockwise on screen (y down) puts the outside on the left of the direction of travel.
    double side = signedArea(outline) > 0 ? 1 : -1;
    std::size_t n = outline.size();
    // The line between the two neighbours serves as the direction at point i, and its
    // perpendicular is returned at length 1. At corner (10,0) of the clockwise square 0,0 to 10,10
    // the neighbours are (0,0) and (10,10), which gives about (0.71, -0.71), up and to the right.
    Point prev = outline[(i + n - 1) % n], next = outline[(i + 1) % n];
    double dx = next.x - prev.x, dy = next.y - prev.y, len = std::hypot(dx, dy);
    // The neighbours coincide, so there is no direction; grown then leaves the point where it is.
    if (len == 0) return {0, 0};
    return {side * dy / len, -side * dx / len};
}

// Moves each point along its outward normal, then removes the loops that this makes in tight
// hollows, so the result can have fewer points than the input.
Outline grown(const Outline& outline, double distance) {
    Outline out;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Point n = outward(outline, i);
        out.push_back({outline[i].x + n.x * distance, outline[i].y + n.y * distance});
    }
    // Cut off every loop: the shorter way round between two segments that cross.
    for (bool cut = true; cut;) {
        cut = false;
        const std::size_t n = out.size();
        for (std::size_t i = 0; i < n && !cut; ++i)
            for (std::size_t k = 2; k < n / 2 && !cut; ++k) {
                std::size_t j = (i + k) % n;
                Point at;
                if (!crossing(out[i], out[(i + 1) % n], out[j], out[(j + 1) % n], at)) continue;
                Outline kept{at};
                // Keeps the crossing and the points from j + 1 round to i. With n = 12, i = 3 and
                // j = 7, points 4 to 7 go and 9 remain. Each cut shrinks the ring, so the outer
                // loop ends; it restarts because the indices have changed.
                for (std::size_t m = (j + 1) % n; m != (i + 1) % n; m = (m + 1) % n)
                    kept.push_back(out[m]);
                out = std::move(kept);
                cut = true;
            }
    }
    return out;
}

bool contains(const Outline& outline, Point p) {
    bool inside = false;
    // Counts the edges to the right of p, an odd number meaning inside; j trails i, so the closing
    // edge is included. An empty outline skips the loop and gives false.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point a = outline[i], b = outline[j];
        // Comparing with > on both ends counts a shared corner once and skips level edges, which
        // also keeps the division away from zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

std::optional<PatternToy> loadPatternToy(const std::string& assets, int number, std::string& error) {
    const std::string path = assets + "/1_" + std::to_string(number) + "/pattern.json";
    auto json = engine::readFileText(path, kMaxPatternBytes);
    if (!json) {
        error = "no sewing data for toy " + std::to_string(number) + " (" + path + ")";
        return std::nullopt;
    }
    rapidjson::Document doc;
    doc.Parse(json->c_str());
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return std::nullopt;
    };
    if (doc.HasParseError() || !doc.IsObject()) return fail("not a JSON object");
    PatternToy toy;
    toy.number = whole(doc, "toy");
    Point box;
    auto size = doc.FindMember("box");
    // The number inside the file has to match the one asked for, so a pattern stored in the wrong
    // folder is refused.
    if (toy.number != number || size == doc.MemberEnd() || !readPoint(size->value, box))
        return fail("no \"toy\" or \"box\"");
    toy.width = box.x;
    toy.height = box.y;
    auto pieces = doc.FindMember("pieces");
    if (pieces == doc.MemberEnd() || !pieces->value.IsArray() || pieces->value.Empty())
        return fail("no \"pieces\"");
    for (const auto& p : pieces->value.GetArray()) {
        if (!p.IsObject()) return fail("a piece is not an object");
        PatternPiece piece;
        piece.tag = whole(p, "tag");
        piece.part = whole(p, "part");
        piece.kind = text(p, "kind");
        // Malformed shade pairs are skipped one by one, but a piece left without any shade fails
        // the check below.
        if (auto shades = p.FindMember("shades"); shades != p.MemberEnd() && shades->value.IsArray())
            for (const auto& pair : shades->value.GetArray())
                if (pair.IsArray() && pair.Size() == 2 && pair[0].IsString() && pair[1].IsString())
                    piece.shades.emplace_back(pair[0].GetString(), pair[1].GetString());
        if (piece.tag < 1 || !readPoints(p, "outline", piece.stitch) || piece.stitch.size() < 3 ||
            !readPoints(p, "dots", piece.dots) || piece.shades.empty())
            return fail("piece without a tag, an outline, dots or shades");
        toy.pieces.push_back(std::move(piece));
    }
    auto face = doc.FindMember("face");
    if (face == doc.MemberEnd() || !face->value.IsObject()) return fail("no \"face\"");
    toy.headTag = whole(face->value, "head");
    auto parts = face->value.FindMember("parts");
    if (parts == face->value.MemberEnd() || !parts->value.IsArray()) return fail("no face parts");
    for (const auto& part : parts->value.GetArray()) {
        FaceMark mark;
        std::vector<Point> corners;
        if (!part.IsObject() || !readPoints(part, "box", corners) || corners.size() != 2)
            return fail("a face part without its box");
        // The corners are taken as they come, upper left first and lower right second; they are
        // not sorted.
        mark.box = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        mark.part = text(part, "part");
        toy.face.push_back(mark);
    }
    // A missing "head" was read as 0, and since tags start at 1 this check catches that case as
    // well.
    if (std::none_of(toy.pieces.begin(), toy.pieces.end(),
                     [&](const PatternPiece& p) { return p.tag == toy.headTag; }))
        return fail("the face is on no piece");
    auto pad = doc.FindMember("bodyPad");
    // The pad is optional, and without it the value is 0 instead of an error.
    toy.bodyPad =
        pad != doc.MemberEnd() && pad->value.IsNumber() ? pad->value.GetDouble() * kMillimetresPerUnit : 0;
    findNotches(toy);
    return toy;
}

}  // namespace pattern
