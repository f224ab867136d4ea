#pragma once
// A toy's cutting recipe ("1_N.toy.json"): its pieces as outlines on the assembled toy, grouped into
// the parts cut one after another. From it one job draws every picture of that toy's cutting screen
// and writes its scene document "1_N.csb", so outlines, dots, cut pieces and jigsaw slots line up by
// construction.
#include <string>
#include <vector>

namespace assetgen {

// Writes `sceneOutput` ("…/1_N.csb") and the pictures it names into the folder "…/1_N/" beside it.
// Returns the files written, the scene document last.
std::vector<std::string> writeToy(const std::string& source, const std::string& sceneOutput);

}  // namespace assetgen
