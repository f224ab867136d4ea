#pragma once
// The show stage and the photo. Its content comes with the show screen.
#include "styling/SaveFaceView.h"

class ShowView : public SaveFaceView {
public:
    static ShowView* create() { return engine::create<ShowView>(); }
};
