#pragma once
// The headless driver's `expect audio …` lines, read from the recording backend:
//   expect audio music == FILE       the current background track (none: no value)
//   expect audio volume OP N         the background volume, 0 to 1
//   expect audio plays FILE OP N     starts of the effect FILE since the backend was installed or reset
//   expect audio loops OP N          looping effects playing now
// With another backend installed the values are absent, so every such expectation fails.
namespace engine {

void registerAudioExpectations();

}  // namespace engine
