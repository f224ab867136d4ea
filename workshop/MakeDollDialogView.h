#pragma once
// The cutting screen's greeting card: a pop-up over a grey backdrop that takes every touch; a tap on
// one of its parts closes it and starts the cutting.
#include "app/views/BaseView.h"

class MakeDollDialogView : public BaseView {
public:
    static MakeDollDialogView* create() { return engine::create<MakeDollDialogView>(); }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
};
