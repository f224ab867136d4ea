#pragma once
// The language picker: a modal pop-up with a close button and one button per language. A choice
// reloads the home screen under the curtain, in that language, even when it is the current one.
#include "app/views/PopupView.h"

class LanguageView : public SUIView {
public:
    static LanguageView* create() { return engine::create<LanguageView>(); }
    void onRun() override;
    // The effect layer (screen stars) would twinkle over the picker: it is hidden while it is open.
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void onChoose(int language);
};
