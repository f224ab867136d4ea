#include "assets/generator/PictureSplit.h"

#include <algorithm>

namespace assetgen {

namespace {

// Counts of pixels a filtered drawing reaches (every pixel that shows and its eight neighbours) over
// any rectangle, from sums over the rectangles from the top left.
class Reach {
public:
    Reach(const std::vector<uint8_t>& shows, int width, int height)
        : width_(width), sums_(std::size_t(width + 1) * std::size_t(height + 1), 0) {
        std::vector<uint8_t> reach(shows.size(), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (shows[std::size_t(y) * width + x])
                    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
                        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
                            reach[std::size_t(ny) * width + nx] = 1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) + reach[std::size_t(y) * width + x];
    }
    long long count(const PieceRect& r) const {
        return at(r.x + r.width, r.y + r.height) - at(r.x, r.y + r.height) - at(r.x + r.width, r.y) +
               at(r.x, r.y);
    }
    // The smallest rectangle inside r that holds all it reaches; empty when it reaches nothing.
    PieceRect tight(PieceRect r) const {
        if (r.width <= 0 || r.height <= 0 || count(r) == 0) return {r.x, r.y, 0, 0};
        while (count({r.x, r.y, 1, r.height}) == 0) {
            ++r.x;
            --r.width;
        }
        while (count({r.x + r.width - 1, r.y, 1, r.height}) == 0)
            --r.width;
        while (count({r.x, r.y, r.width, 1}) == 0) {
            ++r.y;
            --r.height;
        }
        while (count({r.x, r.y + r.height - 1, r.width, 1}) == 0)
            --r.height;
        return r;
    }

private:
    long long& at(int x, int y) { return sums_[std::size_t(y) * (width_ + 1) + x]; }
    long long at(int x, int y) const { return sums_[std::size_t(y) * (width_ + 1) + x]; }
    int width_;
    std::vector<long long> sums_;
};

long long area(const PieceRect& r) {
    return (long long)r.width * r.height;
}

// Cuts are tried every few pixels: finer cuts save little and cost time on large pictures.
constexpr int kCutStep = 4;

// Cuts r in two, across or down, where the two tight halves draw least, as long as that saves more
// than a piece costs; then each half the same way.
void split(const Reach& reach, PieceRect r, std::vector<PieceRect>& pieces) {
    r = reach.tight(r);
    if (r.width == 0) return;
    long long best = area(r) - kPieceCost;
    PieceRect first{}, second{};
    auto tryCut = [&](PieceRect a, PieceRect b) {
        a = reach.tight(a);
        b = reach.tight(b);
        if (long long drawn = area(a) + area(b); drawn < best) {
            best = drawn;
            first = a;
            second = b;
        }
    };
    for (int cut = kCutStep; cut < r.width; cut += kCutStep)
        tryCut({r.x, r.y, cut, r.height}, {r.x + cut, r.y, r.width - cut, r.height});
    for (int cut = kCutStep; cut < r.height; cut += kCutStep)
        tryCut({r.x, r.y, r.width, cut}, {r.x, r.y + cut, r.width, r.height - cut});
    if (first.width == 0 && second.width == 0) {
        pieces.push_back(r);
        return;
    }
    split(reach, first, pieces);
    split(reach, second, pieces);
}

// Cells of `cell` pixels that reach something, in runs along each row, runs over runs of the rows
// below joined, each cut down to what it holds: what cutting in two cannot find, such as a frame
// around a hole.
std::vector<PieceRect> cellPieces(const Reach& reach, int width, int height, int cell) {
    std::vector<PieceRect> pieces, open;  // open: runs that the next row of cells may go on
    for (int y = 0; y < height; y += cell) {
        const int rows = std::min(cell, height - y);
        std::vector<PieceRect> runs;
        for (int x = 0; x < width; x += cell) {
            const int columns = std::min(cell, width - x);
            if (reach.count({x, y, columns, rows}) == 0) continue;
            if (!runs.empty() && runs.back().x + runs.back().width == x)
                runs.back().width += columns;
            else
                runs.push_back({x, y, columns, rows});
        }
        std::vector<PieceRect> next;
        for (PieceRect run : runs) {
            auto same = std::find_if(open.begin(), open.end(), [&](const PieceRect& o) {
                return o.x == run.x && o.width == run.width;
            });
            if (same != open.end()) {
                run = {same->x, same->y, same->width, same->height + rows};
                open.erase(same);
            }
            next.push_back(run);
        }
        for (const PieceRect& closed : open)
            pieces.push_back(reach.tight(closed));
        open = std::move(next);
    }
    for (const PieceRect& closed : open)
        pieces.push_back(reach.tight(closed));
    return pieces;
}

long long cost(const std::vector<PieceRect>& pieces) {
    long long total = 0;
    for (const PieceRect& p : pieces)
        total += area(p) + kPieceCost;
    return total;
}

}  // namespace

std::vector<PieceRect> splitIntoPieces(const std::vector<uint8_t>& shows, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const Reach reach(shows, width, height);
    std::vector<PieceRect> best;
    split(reach, {0, 0, width, height}, best);
    for (int cell : {8, 16, 32, 64})
        if (std::vector<PieceRect> pieces = cellPieces(reach, width, height, cell); cost(pieces) < cost(best))
            best = std::move(pieces);
    if (cost(best) * 5 > (area({0, 0, width, height}) + kPieceCost) * 4) return {};
    return best;
}

}  // namespace assetgen
