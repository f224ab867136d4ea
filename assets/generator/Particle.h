#pragma once
// Particle files: a JSON source holding particle-designer keys becomes the property list the game
// loads. Every key of the layout is written (unset ones with their defaults), in key order.
#include <string>

namespace assetgen {

// The ".plist" text for a source that will be written to `outputPath`; its texture must already be
// generated beside it, where the game looks first.
std::string compileParticle(const std::string& sourcePath, const std::string& outputPath);

}  // namespace assetgen
