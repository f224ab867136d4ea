/*
 * Turns each event into stamps, a round one at the point and, with isAuto, a band of straight ones
 * from the previous point, then copies the target's pixels under them into the canvas. A call to
 * began sets where the first band starts; each event then moves that point on, band or not. The
 * canvas reaches shown only when the counter stood at 2 or more before an event that paints.
 */
#pragma once
// The painting rules written out plainly: every stamp of an event visited pixel by pixel, and the
// whole canvas sent on every third event that paints. The engine must give the same bytes.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"

namespace painting_testing {

class PlainPainting {
public:
    PlainPainting(const engine::Image& canvas, const engine::Image& target)
        : canvas(canvas), target(target), shown(canvas) {}

    void began(engine::Vec2 point) { last = point; }

    // One touch-move event; points are in canvas-node space.
    void event(engine::Vec2 to, int radius, bool isAuto) {
        stamps.clear();
        point(to, radius);
        if (isAuto) band(last, to, radius);
        last = to;
        copy(radius);
        int n = lockNum;
        lockNum = n + 1;
        if (n >= 2 && changed) {
            lockNum = 0;
            shown = canvas;
            ++uploads;
        }
    }

    engine::Image canvas, target;
    engine::Image shown;  // what the node shows: the canvas as it was at the last upload
    engine::Vec2 last;
    int lockNum = 0;
    int uploads = 0;
    bool changed = false;

private:
    struct Stamp {
        int minX, maxX, minY, maxY, centerX, centerY;
        bool circle;
    };

    // Rounds toward zero, so -0.5 and 0.5 both give 0; each stamp edge is truncated on its own.
    static int trunc(float v) { return int(v); }

    void point(engine::Vec2 p, int r) {
        stamps.push_back(
            {trunc(p.x - r), trunc(p.x + r), trunc(p.y - r), trunc(p.y + r), trunc(p.x), trunc(p.y), true});
    }

    void line(engine::Vec2 p, bool stepsInY, int r) {
        const int h = 5;
        if (stepsInY)
            stamps.push_back({trunc(p.x - r), trunc(p.x + r), trunc(p.y - h), trunc(p.y + h), trunc(p.x),
                              trunc(p.y), false});
        else
            stamps.push_back({trunc(p.x - h), trunc(p.x + h), trunc(p.y - r), trunc(p.y + r), trunc(p.x),
                              trunc(p.y), false});
    }

    void band(engine::Vec2 from, engine::Vec2 to, int r) {
        float dx = to.x - from.x, dy = to.y - from.y;
        int n = std::abs(trunc(dx)), m = std::abs(trunc(dy));
        if (n > m) {
            float slope = dy / dx;
            for (int k = 0; k <= n; ++k) {
                int s = dx > 0 ? k : -k;
                line({from.x + s, from.y + slope * s}, false, r);
            }
        } else {
            for (int k = 0; k <= m; ++k) {
                int s = dy > 0 ? k : -k;
                // Reached with dy == 0 only when dx is under one pixel too, so k = 0 is the single
                // step, and dividing by dy is avoided.
                if (dy == 0)
                    line({from.x, from.y + s}, true, r);
                else
                    line({from.x + s * dx / dy, from.y + s}, true, r);
            }
        }
    }

    void copy(int r) {
        changed = false;
        const int width = canvas.width(), height = canvas.height();
        for (const Stamp& s : stamps)
            for (int x = s.minX; x <= s.maxX; ++x)
                for (int y = s.minY; y <= s.maxY; ++y) {
                    if (x < 0 || x >= width || y < 1 || y > height) continue;
                    if (s.circle &&
                        (x - s.centerX) * (x - s.centerX) + (y - s.centerY) * (y - s.centerY) >= r * r)
                        continue;
                    // Rows are stored top first while y counts up from 1 at the bottom: in a 32 ×
                    // 24 canvas, x = 0, y = 1 gives 4 * (0 + 23 * 32) = 2944.
                    std::size_t offset = std::size_t(4) * (x + (height - y) * width);
                    if (offset >= canvas.dataLength() || offset >= target.dataLength()) continue;
                    std::memcpy(canvas.data() + offset, target.data() + offset, 4);
                    // Set for a copied pixel even when its bytes were already equal, so repainting
                    // the same spot still counts as painting.
                    changed = true;
                }
    }

    std::vector<Stamp> stamps;
};

}  // namespace painting_testing
