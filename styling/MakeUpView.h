#pragma once
// Make-up. Its content comes with the make-up screen.
#include "styling/SaveFaceView.h"

class MakeUpView : public SaveFaceView {
public:
    static MakeUpView* create() { return engine::create<MakeUpView>(); }
    // Leaving the screen stores the finished face.
    void onSaveLook() override { onSaveFace(); }
};
