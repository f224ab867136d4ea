#pragma once
// The toy in a place of one of the girl's screens: the dressed toy saved when its dress-up screen was
// left, or, for a player who came from the map without making one, the chosen toy drawn from its
// choices in the play state at the same size, so there is always a toy to bathe, hand over and hold.
namespace engine {
class Node;
}
class SaveFaceView;

void addToyPicture(SaveFaceView* screen, engine::Node* place);
