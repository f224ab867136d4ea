#include "assets/generator/PictureSplit.h"

#include <algorithm>

namespace assetgen {

namespace {

// Every pixel that shows and its eight neighbours: what a filtered drawing of the picture reaches.
std::vector<uint8_t> grown(const std::vector<uint8_t>& shows, int width, int height) {
    std::vector<uint8_t> out(shows.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (shows[std::size_t(y) * width + x])
                for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
                    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
                        out[std::size_t(ny) * width + nx] = 1;
    return out;
}

// Bands `band` rows high; in each, the runs of columns that reach something, joined across gaps
// narrower than a piece's cost, each cut down to the rows it reaches.
std::vector<PieceRect> piecesInBands(const std::vector<uint8_t>& reach, int width, int height, int band) {
    std::vector<PieceRect> pieces;
    std::vector<uint8_t> column(static_cast<std::size_t>(width));
    for (int top = 0; top < height; top += band) {
        const int bottom = std::min(top + band, height);
        std::fill(column.begin(), column.end(), 0);
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
                column[std::size_t(x)] |= reach[std::size_t(y) * width + x];
        const long long joinGap = kPieceCost / (bottom - top);
        for (int x = 0; x < width;) {
            if (!column[std::size_t(x)]) {
                ++x;
                continue;
            }
            int end = x + 1, gap = 0;
            for (int at = end; at < width && gap <= joinGap; ++at)
                if (column[std::size_t(at)]) {
                    end = at + 1;
                    gap = 0;
                } else {
                    ++gap;
                }
            int first = bottom, last = top - 1;
            for (int y = top; y < bottom; ++y)
                if (std::any_of(reach.begin() + std::ptrdiff_t(y) * width + x,
                                reach.begin() + std::ptrdiff_t(y) * width + end,
                                [](uint8_t v) { return v; })) {
                    first = std::min(first, y);
                    last = y;
                }
            pieces.push_back({x, first, end - x, last - first + 1});
            x = end;
        }
    }
    return pieces;
}

long long cost(const std::vector<PieceRect>& pieces) {
    long long total = 0;
    for (const PieceRect& p : pieces)
        total += (long long)p.width * p.height + kPieceCost;
    return total;
}

}  // namespace

std::vector<PieceRect> splitIntoPieces(const std::vector<uint8_t>& shows, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const std::vector<uint8_t> reach = grown(shows, width, height);
    const long long whole = (long long)width * height + kPieceCost;
    std::vector<PieceRect> best;
    long long bestCost = whole;
    for (int band : {8, 12, 16, 24, 32, 48, 64, 96, 128}) {
        if (band >= height) break;
        std::vector<PieceRect> pieces = piecesInBands(reach, width, height, band);
        if (long long c = cost(pieces); c < bestCost) {
            bestCost = c;
            best = std::move(pieces);
        }
    }
    if (bestCost * 5 > whole * 4) return {};
    return best;
}

}  // namespace assetgen
