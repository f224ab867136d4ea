#pragma once
// Dress-up. Its content comes with the dress-up screen.
#include "styling/SaveFaceView.h"

class DressUpView : public SaveFaceView {
public:
    static DressUpView* create() { return engine::create<DressUpView>(); }
};
