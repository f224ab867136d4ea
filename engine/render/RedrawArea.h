#pragma once
// Where two recorded frames draw different pixels, so that only that rectangle is drawn again.
#include <SDL2/SDL.h>

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// The rectangles of target pixels (within width × height, at most a few, apart) where `now` may draw
// differently from `was`; none when both draw the same. Each frame is read as its quads in drawing order: the
// quads both frames begin and end with are the same, and so are the pixels only they cover; of the quads
// between, those at the same place in frames of the same length are compared one by one, and otherwise all
// count. A quad counts as changed when its picture's pixels changed since `was` (a canvas painted on).
std::vector<SDL_Rect> redrawAreas(const Recording& was, const Recording& now, int width, int height);

}  // namespace engine
