#pragma once
// A toy's sewing data as the asset generator writes it beside the toy's cutting pictures
// ("1_N/pattern.json"): the outlines the cutting screen draws, in millimetres at the toy's true size.
#include <optional>
#include <string>
#include <vector>

namespace pattern {

// The finished toy's size: one unit of the toy's drawing is this long in fabric, so a toy is about
// 22 × 28 cm and its largest piece fits on one page.
constexpr double kMillimetresPerUnit = 0.5;

struct Point {
    double x = 0, y = 0;  // millimetres, y down
};

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

using Outline = std::vector<Point>;

struct PatternPiece {
    int tag = 0;
    int part = 0;
    std::string kind;  // "head", "ear" …
    // Fill and line in each fur colour, from 1.
    std::vector<std::pair<std::string, std::string>> shades;
    Outline stitch;                    // the stitching line: the outline the child cuts on screen
    std::vector<Point> dots;           // the dots the child joined, in order
    std::vector<std::size_t> notches;  // points of the stitching line where another piece meets it
};

struct FaceMark {
    Rect box;          // on the head, in the toy's millimetres
    std::string part;  // the worn face part's picture word: "yanjing", "bizi", "zuiba"
};

struct PatternToy {
    int number = 0;
    double width = 0, height = 0;  // millimetres
    std::vector<PatternPiece> pieces;
    int headTag = 0;
    std::vector<FaceMark> face;  // eyes, nose, mouth; or one whole face
    double bodyPad = 0;          // millimetres of the body canvas around the toy's box
};

// The toy `number` from the asset folder `assets`; nothing, and `error`, when it is missing or malformed.
std::optional<PatternToy> loadPatternToy(const std::string& assets, int number, std::string& error);

Rect boundsOf(const Outline& outline);
// The unit normal at point `i` of the outline, pointing outwards.
Point outward(const Outline& outline, std::size_t i);
// The line `distance` millimetres outside the outline, as scissors follow it: each point moved out
// along its normal, and where a tight inward curve makes the moved line cross itself, the loop cut
// off at the crossing.
Outline grown(const Outline& outline, double distance);
bool contains(const Outline& outline, Point p);

}  // namespace pattern
