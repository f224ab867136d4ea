#pragma once
// The cutting screen's greeting card: a pop-up over a grey backdrop that takes every touch; a tap on
// one of its parts closes it and starts the cutting. Other workshop screens greet the same way with a
// card of their own.
#include "app/views/BaseView.h"

class MakeDollDialogView : public BaseView {
public:
    static MakeDollDialogView* create() { return engine::create<MakeDollDialogView>(); }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Its "ok" closes it.
    HintAction getNextAction() override;

protected:
    virtual const char* getDocument() const { return "1_duihua.csb"; }
    // Runs once the card has gone, with the screen it was on.
    virtual void onClosed(BaseView* screen);
};
