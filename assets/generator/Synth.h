#pragma once
// Renders a sound recipe to samples and encodes them as MP3.
#include <string>
#include <vector>

#include "assets/generator/SoundRecipe.h"

namespace assetgen {

constexpr int kSampleRate = 44100;

// Mono samples in -1..1, peak-normalised to the recipe's peak.
std::vector<float> synthesize(const SoundRecipe& recipe);

// A constant-bitrate mono MP3 (with the encoder's info frame, so that players can trim the encoder's
// delay and a looping track repeats without a gap) and no tags.
std::string encodeMp3(const std::vector<float>& samples, int bitrate);

}  // namespace assetgen
