#pragma once
// The game's own words for driver scripts: `expect scene OP N`, `expect state NAME OP VALUE`,
// `expect saveface X Y CHANNEL OP N`, the audio expectations, and the commands `scene N [curtain]` and `state
// NAME VALUE`.
namespace hosts {

void registerGameSubjects();

}  // namespace hosts
