#pragma once
// Splits a sparse picture into pieces: rectangles that together hold every pixel that shows and every
// pixel next to one, so that a filtered edge draws as it would from the whole rectangle, while
// leaving out as much of what is transparent as pays for another quad. The rectangle is cut in two
// where the two halves, each cut down to what it holds, draw least, and each half again, for as long
// as a cut saves more than a piece costs; or, where that draws less, it is covered by square cells
// that reach something, joined into runs and runs over runs.
#include <cstdint>
#include <vector>

namespace assetgen {

struct PieceRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PieceRect&) const = default;
};

// What a piece costs beyond its pixels, counted in pixels: a quad's set-up.
inline constexpr long long kPieceCost = 1024;

// `shows` holds width × height flags, row by row from the top. The pieces do not overlap and lie in
// the picture; none when they would not save at least a fifth of what the whole rectangle draws.
std::vector<PieceRect> splitIntoPieces(const std::vector<uint8_t>& shows, int width, int height);

}  // namespace assetgen
