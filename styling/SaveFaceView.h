#pragma once
// Base of the screens that show the girl or the toy; carries looks between screens. The looks
// themselves (drawing each layer from the play state, saving the face and the toy) come with the
// saved-looks work; until then leaving a screen stores nothing.
#include "toolkit/DropView.h"

class SaveFaceView : public DropView {
public:
    // Stores the finished face when the make-up screen is left.
    virtual void onSaveFace() {}
    // Stores the dressed toy when the toy dress-up screen is left.
    virtual void onSaveDoll() {}
};
