#pragma once
// "No video right now": a pop-up with an ok button.
#include "app/views/PopupView.h"

class VideoFailView : public SUIView {
public:
    static VideoFailView* create() { return engine::create<VideoFailView>(); }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
};
