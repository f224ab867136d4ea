/*
 * Builds and measures closed outlines held as plain point lists. Two makers sample an ellipse or a
 * spline into points, and the other functions take such a list by reference and return a new list
 * or a measurement, so nothing is shared or changed in place. The edge from the last point back to
 * the first is implied: loops reach it with a modulo index, and a maker must not repeat its first
 * point at the end.
 */
#include "assets/generator/ToyGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double distance(Vec a, Vec b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Twice the signed area: positive when the points turn clockwise on screen (y down).
double signedArea(const Outline& outline) {
    // Shoelace sum, closing edge included. The square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 +
    // 0 = 2, positive and so clockwise on screen.
    double sum = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec a = outline[i], b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace

Outline ellipseOutline(Vec centre, double rx, double ry, double degrees) {
    constexpr int kSamples = 180;
    double turn = degrees * kPi / 180, c = std::cos(turn), s = std::sin(turn);
    Outline out;
    for (int i = 0; i < kSamples; ++i) {
        // Starts at the top so that the first dot sits where a child expects to begin.
        double t = -kPi / 2 + 2 * kPi * i / kSamples;
        double x = rx * std::cos(t), y = ry * std::sin(t);
        out.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
    }
    return out;
}

Outline blobOutline(const std::vector<Vec>& controls) {
    constexpr int kPerSegment = 30;
    Outline out;
    std::size_t n = controls.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The curve piece runs from p1 to p2, while p0 and p3 shape its tangents. The indices
        // wrap, so the curve also runs smoothly through the first control point.
        Vec p0 = controls[(i + n - 1) % n], p1 = controls[i], p2 = controls[(i + 1) % n],
            p3 = controls[(i + 2) % n];
        // t stops short of 1, because that point is the next segment's t = 0 and would otherwise
        // appear twice.
        for (int k = 0; k < kPerSegment; ++k) {
            double t = double(k) / kPerSegment, t2 = t * t, t3 = t2 * t;
            auto blend = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (3 * b - a - 3 * c + d) * t3);
            };
            out.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    return out;
}

Box boundsOf(const Outline& outline) {
    // at() makes an empty outline throw std::out_of_range instead of giving a made-up box.
    Box box{outline.at(0).x, outline.at(0).y, outline.at(0).x, outline.at(0).y};
    for (Vec p : outline) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

double perimeterOf(const Outline& outline) {
    double sum = 0;
    for (std::size_t i = 0; i < outline.size(); ++i)
        sum += distance(outline[i], outline[(i + 1) % outline.size()]);
    return sum;
}

Outline insetOf(const Outline& outline, double by) {
    // For a clockwise outline (y down) the inside lies to the right of the direction of travel.
    double side = signedArea(outline) > 0 ? 1 : -1;
    Outline out;
    std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vec prev = outline[(i + n - 1) % n], next = outline[(i + 1) % n];
        double dx = next.x - prev.x, dy = next.y - prev.y, len = std::hypot(dx, dy);
        // Neighbours that coincide give no direction; dividing by 1 then leaves the point where it
        // is instead of producing NaN.
        if (len == 0) len = 1;
        // On a top edge travelling right, dx is positive and dy is 0, so the point moves down,
        // inwards. A negative `by` moves it outwards.
        out.push_back({outline[i].x - side * dy / len * by, outline[i].y + side * dx / len * by});
    }
    return out;
}

Outline translated(const Outline& outline, Vec by) {
    Outline out;
    for (Vec p : outline)
        out.push_back({p.x + by.x, p.y + by.y});
    return out;
}

std::pair<Vec, Vec> longAxisOf(const Outline& outline) {
    std::pair<Vec, Vec> best{outline.at(0), outline.at(0)};
    double longest = -1;
    for (std::size_t i = 0; i < outline.size(); ++i)
        for (std::size_t j = i + 1; j < outline.size(); ++j)
            if (double d = distance(outline[i], outline[j]); d > longest) {
                longest = d;
                best = {outline[i], outline[j]};
            }
    return best;
}

std::pair<double, double> spanAt(const Outline& outline, double y) {
    double left = 0, right = 0;
    bool found = false;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec a = outline[i], b = outline[(i + 1) % outline.size()];
        // Counting a vertex on the line as not above it makes touching edges agree on it. It also
        // skips horizontal edges, so the division below never has a zero divisor.
        if ((a.y < y) == (b.y < y)) continue;
        double x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        left = found ? std::min(left, x) : x;
        right = found ? std::max(right, x) : x;
        found = true;
    }
    return {left, right};
}

std::vector<Vec> pointsAlong(const Outline& outline, int count) {
    std::vector<Vec> points;
    double step = perimeterOf(outline) / count, travelled = 0, next = 0;
    std::size_t n = outline.size();
    for (std::size_t i = 0; i < n && int(points.size()) < count; ++i) {
        Vec a = outline[i], b = outline[(i + 1) % n];
        double length = distance(a, b);
        // A long edge can take several points: with a step of 30, an edge of 100 at the start
        // takes 0, 30, 60 and 90, and the next point falls 20 into the edge after it.
        while (int(points.size()) < count && next <= travelled + length) {
            double t = length > 0 ? (next - travelled) / length : 0;
            points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            next += step;
        }
        travelled += length;
    }
    return points;
}

std::string pathData(const Outline& outline) {
    std::string d;
    char buffer[48];
    for (std::size_t i = 0; i < outline.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%.1f %.1f", i == 0 ? "M" : " L", outline[i].x, outline[i].y);
        d += buffer;
    }
    return d + " Z";
}

}  // namespace assetgen
