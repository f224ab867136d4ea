#pragma once
// Pictures stored trimmed to their visible pixels. A drawn picture is written as the smallest
// rectangle that holds every pixel with any alpha (and a transparent pixel around it, so a filtered
// edge samples what the whole picture has there), with a private PNG chunk "plCe" before the pixels
// saying where that rectangle sits in the whole picture: its width, height, left and top (big-endian
// 32-bit words, y from the top). The game lays the picture out at its whole size and draws only the
// stored rectangle. A picture that is sparse over that rectangle (a thin path across the screen) is
// split: the chunk goes on with the pieces of the stored pixels that the game draws instead, four
// words each (x, y, width, height in the stored pixels; PictureSplit.h). A picture that fills its
// canvas and is not split is written as it is, without the chunk.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "assets/generator/Owned.h"
#include "assets/generator/PictureSplit.h"

namespace assetgen {

struct Placement {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<PieceRect> pieces{};  // none: the whole stored rectangle is drawn
};

// A picture that draws fewer visible pixels than this share of the pixels it draws (its pieces, or
// its stored rectangle), and at least kWorthReporting of them, is reported: trimming and splitting
// cannot save what it draws for nothing, only redrawing it can.
inline constexpr double kMostlyTransparent = 0.5;
inline constexpr long long kWorthReporting = 256 * 256;

// The PNG bytes of a drawn game picture, trimmed. Reports on standard error a picture that is still
// mostly transparent over its stored area; `what` names it.
std::string trimmedPngBytes(cairo_surface_t* surface, const std::string& what);

// The placement a PNG carries, if it was stored trimmed.
std::optional<Placement> pngPlacement(const std::string& png);

// A picture file as the game shows it: a trimmed one back at its whole size. Throws AssetError for a
// file that is not a readable PNG.
Owned<cairo_surface_t, cairo_surface_destroy> loadWholePicture(const std::string& path);

}  // namespace assetgen
