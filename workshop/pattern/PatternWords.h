#pragma once
// The few words a sewing pattern has for the parent, in the game's languages (English where a
// language has no words of its own yet).
#include <string>

namespace pattern {

struct PatternWords {
    std::string title, testSquare, cutLine, stitchLine, grain, notch, cutTwo, face, finished, overlap, page;
    std::string colour, fabricPattern;
    // A piece's kind ("ear") in the language; the kind itself for one the table does not know.
    std::string kind(const std::string& kind) const;
    int language = 0;
};

// For a language id of LanguageManager.
PatternWords patternWords(int language);

}  // namespace pattern
