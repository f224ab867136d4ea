#pragma once
// The spinner shown while a rewarded video plays; it blocks the screen until the video closes.
#include "app/views/PopupView.h"

class VideoLoadingView : public SUIView {
public:
    static VideoLoadingView* create() { return engine::create<VideoLoadingView>(); }
    void onRun() override;
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
};
