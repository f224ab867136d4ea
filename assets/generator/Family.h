#pragma once
// A family of pictures from one recipe ("NAME.family.json"): a table of items and the pictures each
// item makes, drawn from template SVGs whose {{key}} placeholders take the item's values. A picture
// may instead be a list tile: the item's drawing cropped to what it shows and scaled into a square
// frame, so every tile of a list has one size.
#include <string>
#include <vector>

namespace assetgen {

// Draws the one picture of the family whose file name is that of `output`, as PNG bytes; `inputs`
// receives every file the drawing read (the recipe, its templates and their parts).
std::string drawFamilyPicture(const std::string& source, const std::string& output,
                              std::vector<std::string>& inputs);

}  // namespace assetgen
