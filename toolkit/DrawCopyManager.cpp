#include "toolkit/DrawCopyManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool paintable(const engine::Image* canvas, const engine::Image* target) {
    return canvas && target && !canvas->empty() && canvas->width() == target->width() &&
           canvas->height() == target->height();
}

// The largest d ≥ 0 with d² < q, for q ≥ 1.
int64_t halfChordBelow(int64_t q) {
    auto d = int64_t(std::sqrt(double(q - 1)));
    while (d > 0 && d * d > q - 1)
        --d;
    while ((d + 1) * (d + 1) <= q - 1)
        ++d;
    return d;
}

}  // namespace

void DrawCopyManager::addRun(std::vector<Run>& row, int32_t x0, int32_t x1) {
    // Stamps arrive in stroke order, so a new run mostly touches the one before it.
    if (!row.empty() && int64_t(x0) <= int64_t(row.back().x1) + 1 && int64_t(x1) + 1 >= row.back().x0) {
        row.back().x0 = std::min(row.back().x0, x0);
        row.back().x1 = std::max(row.back().x1, x1);
        return;
    }
    row.push_back({x0, x1});
}

void DrawCopyManager::drawCopyData() {
    isChanged = false;
    engine::Image* canvas = getInitImage();
    if (!paintable(canvas, getDrawImage())) return;
    const int32_t width = canvas->width(), height = canvas->height();
    const int64_t radius = getRadius();

    int32_t first = INT32_MAX, last = INT32_MIN;  // rows of the canvas any stamp reaches
    for (const DrawRect& stamp : drawRects) {
        int32_t top = std::min(stamp.maxY, height), bottom = std::max(stamp.minY, 1);
        if (bottom > top || stamp.minX > width - 1 || stamp.maxX < 0) continue;
        first = std::min(first, bottom);
        last = std::max(last, top);
    }
    if (first > last) return;
    rowRuns.resize(std::size_t(last - first) + 1);
    for (auto& row : rowRuns)
        row.clear();

    for (const DrawRect& stamp : drawRects) {
        int32_t left = std::max(stamp.minX, 0), right = std::min(stamp.maxX, width - 1);
        int32_t bottom = std::max(stamp.minY, 1), top = std::min(stamp.maxY, height);
        if (left > right) continue;
        for (int32_t y = bottom; y <= top; ++y) {
            std::vector<Run>& row = rowRuns[std::size_t(y - first)];
            if (!stamp.isCircle) {
                addRun(row, left, right);
                continue;
            }
            // Inside the disc: (x − cx)² + (y − cy)² < r², strictly.
            int64_t dy = int64_t(y) - stamp.centerY;
            int64_t room = radius * radius - dy * dy;
            if (room <= 0) continue;
            int64_t half = halfChordBelow(room);
            int64_t x0 = std::max<int64_t>(left, stamp.centerX - half);
            int64_t x1 = std::min<int64_t>(right, stamp.centerX + half);
            if (x0 <= x1) addRun(row, int32_t(x0), int32_t(x1));
        }
    }

    for (int32_t y = first; y <= last; ++y) {
        std::vector<Run>& row = rowRuns[std::size_t(y - first)];
        if (row.size() > 1) {
            std::sort(row.begin(), row.end(), [](Run a, Run b) { return a.x0 < b.x0; });
            std::size_t kept = 0;
            for (std::size_t i = 1; i < row.size(); ++i) {
                if (int64_t(row[i].x0) <= int64_t(row[kept].x1) + 1)
                    row[kept].x1 = std::max(row[kept].x1, row[i].x1);
                else
                    row[++kept] = row[i];
            }
            row.resize(kept + 1);
        }
        for (Run run : row)
            drawCopyImage(run.x0, run.x1, y);
    }
}

void DrawCopyManager::drawCopyImage(int32_t x0, int32_t x1, int32_t y) {
    engine::Image* canvas = getInitImage();
    engine::Image* target = getDrawImage();
    if (!paintable(canvas, target)) return;
    const int32_t width = canvas->width(), height = canvas->height();
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width - 1);
    if (x0 > x1 || y < 1 || y > height) return;
    // Offset 4 × (x + (height − y) × width): y = height is the top stored row.
    const int32_t row = height - y;
    const std::size_t offset = (std::size_t(row) * std::size_t(width) + std::size_t(x0)) * 4;
    std::memcpy(canvas->data() + offset, target->data() + offset, std::size_t(x1 - x0 + 1) * 4);
    isChanged = true;
    if (DrawImageIcon* icon = findInitIcon(canvas)) icon->unsent.add(x0, x1, row);
}
