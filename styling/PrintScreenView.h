#pragma once
// The photo pop-up: a flash, then the picture of the screen in a frame with buttons to save it to the
// device's pictures ("photo"), mail it ("email") or close the pop-up ("close"). While it is open it
// takes every touch before the screens below, and the effect layer (the flash) is hidden once the
// flash is over.
//
// "printscreen/printscreen.csb" holds "core" (the opening of the frame, the window's shape), "png"
// (where the picture goes, at the centre of "core") and the three buttons.
#include "app/views/BaseView.h"

class PrintScreenView : public BaseView {
public:
    static constexpr int kTouchPriority = -1001;

    static PrintScreenView* create() { return engine::create<PrintScreenView>(); }
    // Opens the pop-up in the pop-up layer (which hides the banner meanwhile), unless one is open;
    // true when this call opened it.
    static bool open();
    // The open pop-up, or null.
    static PrintScreenView* getOpen();
    // Tells the player that the button for a host action (PrintScreenManager::HostAction) did not
    // work: the button shakes "no" and stays dimmed (opacity kFailedOpacity) until a photo is written.
    static void showFailed(int action);
    static void showWritten();
    static constexpr uint8_t kFailedOpacity = 128;

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    // Keeps the buttons round on a stretched frame.
    void keepButtonsUndistorted(engine::Node* frame);
    engine::RefPtr<engine::TouchListener> listener_;
};
