#pragma once
// Playing with the toy. Its content comes with the toy-play screen.
#include "styling/SaveFaceView.h"

class Bate2View : public SaveFaceView {
public:
    static Bate2View* create() { return engine::create<Bate2View>(); }
};
