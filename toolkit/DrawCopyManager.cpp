#include "toolkit/DrawCopyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool paintable(const engine::Image* canvas, const engine::Image* target) {
    return canvas && target && !canvas->empty() && canvas->width() == target->width() &&
           canvas->height() == target->height();
}

// The rows of `b` follow those of `a` in `direction` (+1 rising, −1 falling, 0 not yet known) and so
// do its columns in `xDirection`, each bound never turning back, and its columns touch or overlap
// those of `a`. On such a chain every row meets a run of consecutive stamps whose columns join.
bool follows(const DrawRect& a, const DrawRect& b, int& direction, int& xDirection) {
    auto keeps = [](int64_t low, int64_t high, int& dir) {
        if ((low > 0 && high < 0) || (low < 0 && high > 0)) return false;
        int d = (low > 0 || high > 0) ? 1 : (low < 0 || high < 0) ? -1 : 0;
        if (d == 0) return true;
        if (dir == 0) dir = d;
        return dir == d;
    };
    if (a.minX > a.maxX || a.minY > a.maxY || b.minX > b.maxX || b.minY > b.maxY) return false;
    if (int64_t(b.minX) > int64_t(a.maxX) + 1 || int64_t(b.maxX) + 1 < int64_t(a.minX)) return false;
    return keeps(int64_t(b.minY) - a.minY, int64_t(b.maxY) - a.maxY, direction) &&
           keeps(int64_t(b.minX) - a.minX, int64_t(b.maxX) - a.maxX, xDirection);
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

void DrawCopyManager::addDisc(const DrawRect& stamp, int64_t radius, const Area& area) {
    int32_t left = std::max(stamp.minX, 0), right = std::min(stamp.maxX, area.width - 1);
    int32_t bottom = std::max(stamp.minY, 1), top = std::min(stamp.maxY, area.height);
    if (left > right) return;
    int64_t half = 0;  // the largest with half² < room; from row to row it mostly moves by one or two
    for (int32_t y = bottom; y <= top; ++y) {
        // Inside the disc: (x − cx)² + (y − cy)² < r², strictly.
        int64_t dy = int64_t(y) - stamp.centerY;
        int64_t room = radius * radius - dy * dy;
        if (room <= 0) continue;
        if (std::abs(room - half * half) > 4 * (half + 1)) half = int64_t(std::sqrt(double(room - 1)));
        while ((half + 1) * (half + 1) < room)
            ++half;
        while (half > 0 && half * half >= room)
            --half;
        int64_t x0 = std::max<int64_t>(left, stamp.centerX - half);
        int64_t x1 = std::min<int64_t>(right, stamp.centerX + half);
        if (x0 <= x1) addRun(rowRuns[std::size_t(y - area.firstRow)], int32_t(x0), int32_t(x1));
    }
}

std::size_t DrawCopyManager::chainEnd(std::size_t begin, int& direction) const {
    int xDirection = 0;
    std::size_t end = begin + 1;
    while (end < drawRects.size() && !drawRects[end].isCircle &&
           follows(drawRects[end - 1], drawRects[end], direction, xDirection))
        ++end;
    return end;
}

void DrawCopyManager::addChain(std::size_t begin, std::size_t end, int direction, const Area& area) {
    // Walked so that both row bounds rise; the stamps that reach a row are then those from `a` to `b`.
    const std::size_t count = end - begin;
    auto at = [&](std::size_t i) -> const DrawRect& {
        return drawRects[direction >= 0 ? begin + i : end - 1 - i];
    };
    if (at(0).minX > at(0).maxX) return;  // a lone empty stamp
    const int64_t bottom = std::max<int64_t>(at(0).minY, 1),
                  top = std::min<int64_t>(at(count - 1).maxY, area.height);
    std::size_t a = 0, b = 0;
    for (int64_t y = bottom; y <= top; ++y) {
        while (b + 1 < count && at(b + 1).minY <= y)
            ++b;
        while (a < count && at(a).maxY < y)
            ++a;
        if (a > b) continue;
        // The columns of a chain are monotone too, so the union's ends come from its end stamps.
        int32_t x0 = std::max(std::min(at(a).minX, at(b).minX), 0);
        int32_t x1 = std::min(std::max(at(a).maxX, at(b).maxX), area.width - 1);
        if (x0 <= x1) addRun(rowRuns[std::size_t(y - area.firstRow)], x0, x1);
    }
}

void DrawCopyManager::drawCopyData() {
    isChanged = false;
    engine::Image* canvas = getInitImage();
    const engine::Image* target = getDrawImage();
    if (!paintable(canvas, target)) return;
    DrawImageIcon* icon = findInitIcon(canvas);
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

    const Area area{width, height, first};
    for (std::size_t i = 0; i < drawRects.size();) {
        if (drawRects[i].isCircle) {
            addDisc(drawRects[i++], radius, area);
            continue;
        }
        int direction = 0;
        std::size_t end = chainEnd(i, direction);
        addChain(i, end, direction, area);
        i = end;
    }

    for (int32_t y = first; y <= last; ++y) {
        std::vector<Run>& row = rowRuns[std::size_t(y - first)];
        if (row.size() > 1) {
            for (std::size_t i = 1; i < row.size(); ++i)  // a row holds a handful of runs
                for (std::size_t j = i; j > 0 && row[j].x0 < row[j - 1].x0; --j)
                    std::swap(row[j], row[j - 1]);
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
            copyRun(*canvas, *target, icon, run.x0, run.x1, y);
    }
}

void DrawCopyManager::drawCopyImage(int32_t x0, int32_t x1, int32_t y) {
    engine::Image* canvas = getInitImage();
    const engine::Image* target = getDrawImage();
    if (!paintable(canvas, target)) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, canvas->width() - 1);
    if (x0 > x1 || y < 1 || y > canvas->height()) return;
    copyRun(*canvas, *target, findInitIcon(canvas), x0, x1, y);
}

void DrawCopyManager::copyRun(engine::Image& canvas, const engine::Image& target, DrawImageIcon* icon,
                              int32_t x0, int32_t x1, int32_t y) {
    // Offset 4 × (x + (height − y) × width): y = height is the top stored row.
    const int32_t row = canvas.height() - y;
    const std::size_t offset = (std::size_t(row) * std::size_t(canvas.width()) + std::size_t(x0)) * 4;
    std::memcpy(canvas.data() + offset, target.data() + offset, std::size_t(x1 - x0 + 1) * 4);
    isChanged = true;
    if (icon) icon->unsent.add(x0, x1, row);
}
