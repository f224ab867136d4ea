#pragma once
// Dressing the toy. Its content comes with the toy dress-up screen.
#include "styling/SaveFaceView.h"

class DollDressUpView : public SaveFaceView {
public:
    static DollDressUpView* create() { return engine::create<DollDressUpView>(); }
    // Leaving the screen stores the dressed toy.
    void onSaveLook() override { onSaveDoll(); }
};
