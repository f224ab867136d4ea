#pragma once
// The two pop-up bases: a fixed touch priority that rises with every pop-up opened on a screen.
// Ordinary pop-ups take −3, −4, …; the publisher's pop-ups −1002, −1003, …, so they are asked before
// ordinary ones and before the drag guard at −1000.
#include "app/views/BaseView.h"

class PopupView : public BaseView {
public:
    void onEnter() override;
    void onExit() override;
    // The fixed priority the view took when it entered the stage (0 while off stage).
    int getTouchPriority() const { return listener_ ? listener_->getFixedPriority() : 0; }

protected:
    explicit PopupView(int basePriority) : basePriority_(basePriority) {}

private:
    int basePriority_;
    int index_ = 0;
    engine::RefPtr<engine::TouchListener> listener_;
};

class SUIView : public PopupView {
public:
    static SUIView* create() { return engine::create<SUIView>(); }
    SUIView() : PopupView(-3) {}
};

class SUIADView : public PopupView {
public:
    static SUIADView* create() { return engine::create<SUIADView>(); }
    SUIADView() : PopupView(-1002) {}
};
