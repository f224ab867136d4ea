#pragma once
// The balloon celebration a step screen drops on itself when the player has finished.
#include "app/views/BaseView.h"

class StepEndView : public BaseView {
public:
    static StepEndView* create() { return engine::create<StepEndView>(); }
    void onRun() override;
};
