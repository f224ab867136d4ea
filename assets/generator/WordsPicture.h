#pragma once
// Pictures that carry words, made from one recipe ("NAME.words.json"): a table of texts, one per
// language under a key, and one or more picture styles, each an SVG of the art without words and a box
// where the words go. Every style gives one picture per text, named by the style's "file" with "{key}"
// replaced by the text's key ("paopao_{key}.png" → "paopao_hanyu.png"), in the recipe's folder.
#include <string>
#include <vector>

namespace assetgen {

// The PNG bytes of `output`, one of the recipe's pictures (matched by its file name).
std::string renderWords(const std::string& recipePath, const std::string& output);

// The files that picture is drawn from: the recipe, the style's art and the parts the art draws.
std::vector<std::string> wordsInputs(const std::string& recipePath, const std::string& output);

}  // namespace assetgen
