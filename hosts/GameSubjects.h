#pragma once
// The game's own words for driver scripts: `expect scene OP N` and the audio expectations.
namespace hosts {

void registerGameSubjects();

}  // namespace hosts
