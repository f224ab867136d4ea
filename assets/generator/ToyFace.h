#pragma once
// The toy's face parts: eight eyes, eight noses and eight mouths, and the eight whole faces of an
// animal that wears them as one. Every part is drawn about the face of the head piece, so a part drawn
// on the body's canvas sits on the body's face.
#include <string>

#include "assets/generator/ToyGeometry.h"

namespace assetgen {

enum class FacePart { Eyes, Nose, Mouth, Whole };

// The face of a head piece: the midpoint between the eyes, the distance between them, and the outline
// colour of the fur.
struct FaceSpot {
    Vec centre;
    double width = 0;
    std::string line;
};

constexpr int kFaceChoices = 8;

// SVG elements of choice `number` (1 to kFaceChoices) of the part.
std::string faceDrawing(FacePart part, int number, const FaceSpot& face);
// The box the part is drawn in.
Box faceBounds(FacePart part, const FaceSpot& face);
// A square strip tile of `size`: a felt button with the part framed and scaled to fit it.
std::string faceTile(FacePart part, int number, const FaceSpot& face, double size);
// A square strip tile of `size`: a felt button with `drawing` (SVG elements) framed so that `bounds`
// of it fill the button's middle.
std::string feltTile(const std::string& drawing, Box bounds, double size);

}  // namespace assetgen
