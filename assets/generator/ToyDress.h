#pragma once
// What the finished toy can wear on the dress-up screen: eight fur colours, eight fabric patterns in
// each colour, eight outfits and eight decorations. Every one is drawn on the stuffed body's canvas
// from the body's own outlines, so a pattern fills the body exactly, clothes sit on its torso and a
// decoration on its neck, whichever animal it is; the head and the arms stay above what is worn, and
// sleeves follow the arms.
#include <string>
#include <vector>

#include "assets/generator/ToyGeometry.h"

namespace assetgen {

constexpr int kDressChoices = 8;

// A fur colour: the lit side, the shaded side and the seam outline.
struct DressShade {
    std::string light, deep, line;
};

// The stuffed body as the dress pictures see it, in the body canvas's coordinates (y down).
struct DressFigure {
    double width = 0, height = 0;  // the canvas
    std::vector<Outline> pieces;   // every stuffed piece
    Outline torso;                 // the body piece that clothes are cut to
    Outline head;                  // the head piece, which lies above the clothes
    std::vector<Outline> arms;     // the arm and paw pieces, which lie above the clothes too
};

// Fur colours 1 to 7 (8 is the toy's own).
DressShade dressShade(int colour);

// Whole pictures on the body canvas.
std::string patternPicture(const DressFigure& figure, int pattern, const DressShade& ground);
std::string outfitPicture(const DressFigure& figure, int outfit);
std::string decorationPicture(const DressFigure& figure, int decoration);

// Strip tiles of `size`: a swatch of the pattern on the ground colour, the outfit, the decoration.
std::string patternTile(int pattern, const DressShade& ground, double size);
std::string outfitTile(const DressFigure& figure, int outfit, double size);
std::string decorationTile(const DressFigure& figure, int decoration, double size);

}  // namespace assetgen
