#pragma once
// The few words a sewing pattern has for the parent, in each of the game's languages. The child
// needs none of them: every piece also carries its picture.
#include <string>
#include <vector>

namespace pattern {

struct PatternWords {
    std::string title, testSquare, cutLine, stitchLine, notch, grain, cutTwo, face, finished, overlap, page;
    std::string colour, fabricPattern, plain;
    std::vector<std::string> steps;  // how the pieces become the toy, in order
    std::string head, ear, body, tail, paw, arm;
    // A piece's kind ("ear") in the language; the kind itself for one the table does not know.
    std::string kind(const std::string& kind) const;
};

// For a language id of LanguageManager; English for an unknown id.
const PatternWords& patternWords(int language);

}  // namespace pattern
