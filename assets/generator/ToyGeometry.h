#pragma once
// The outline geometry of a toy's fabric pieces. One closed outline per piece serves every picture
// and node that must line up with it: the piece, its hint, the holes in the cut fabric, the dots to
// join and the chalk lines between them.
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct Vec {
    double x = 0, y = 0;
};

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    Vec centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

// A closed outline, densely sampled, in picture coordinates (y down).
using Outline = std::vector<Vec>;

// An ellipse of radii (rx, ry) about `centre`, turned by `degrees` clockwise.
Outline ellipseOutline(Vec centre, double rx, double ry, double degrees);
// A smooth closed curve through the control points (a closed Catmull-Rom spline).
Outline blobOutline(const std::vector<Vec>& controls);

Box boundsOf(const Outline& outline);
double perimeterOf(const Outline& outline);
// The outline moved `distance` towards its inside along each point's normal.
Outline insetOf(const Outline& outline, double distance);
Outline translated(const Outline& outline, Vec by);
// The two points of the outline farthest apart: the long axis of an arm or a leg.
std::pair<Vec, Vec> longAxisOf(const Outline& outline);
// Where the horizontal line at `y` enters and leaves the outline: the leftmost and rightmost crossing
// x, or {0, 0} when it misses.
std::pair<double, double> spanAt(const Outline& outline, double y);
// `count` points at equal arc length, the first at the outline's first point.
std::vector<Vec> pointsAlong(const Outline& outline, int count);

// SVG path data of the closed outline.
std::string pathData(const Outline& outline);

}  // namespace assetgen
