#pragma once
// The sewing pattern of the toy the child is making now: the play state's choices, the interface
// language and the paper of the device's country.
#include <string>

#include "workshop/pattern/SewingPattern.h"

namespace pattern {

ToyChoices choicesFromPlay();

// Writes the pattern of the current toy to `file`; "" or what went wrong.
std::string writePlayedPattern(const std::string& file);

// Hands the current toy's pattern to the host ("onSewingPattern" with the PDF's path), written into
// the user's data folder first; nothing is left behind when the host lacks the method.
void offerPlayedPattern();
// The same for a toy made earlier (the album's).
void offerPattern(const ToyChoices& choices);

}  // namespace pattern
