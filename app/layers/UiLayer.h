#pragma once
// The pop-up layer.
#include "app/views/BaseView.h"

class UiLayer : public BaseView {
public:
    static UiLayer* getInstance();
    static UiLayer* create() { return engine::create<UiLayer>(); }
    void onRun() override;

    // A pop-up that hides the banner while it is open (the photo pop-up).
    void addHideBannerUI(engine::Node* node);
    // Closes it and brings the banner back if it was showing when the pop-up opened.
    void removeHideBannerUI(engine::Node* node);

private:
    bool bannerWasVisible = false;
};
