#pragma once
// The bath. Its content comes with the bath screen.
#include "styling/SaveFaceView.h"

class BateView : public SaveFaceView {
public:
    static BateView* create() { return engine::create<BateView>(); }
};
