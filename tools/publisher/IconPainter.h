#pragma once
// App icons drawn on the spot: a rounded tile in the app's colour with a white shape and its initial.
#include <string>

#include "SampleApps.h"

namespace publisher {

// The icon as PNG bytes, `size` pixels square.
std::string paintIcon(const SampleApp& app, int size);

// A PNG whose header claims 50,000 × 50,000 pixels (ten gigabytes decoded), with a few bytes of
// pixel data: a picture no game should try to decode.
std::string hugePicture();

// A real 1 × 1 PNG of under 100 bytes whose placement chunk (the build's own "plCe") claims a
// 4096 × 4096 picture around it: decoded as the game's own assets are, it would take 64 MB.
std::string placementBomb();

}  // namespace publisher
