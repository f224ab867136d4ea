#pragma once
// The button bar's more-games button: its picture follows the language, a tap opens the full list.
#include "services/crosspromo/KQAppHomeView.h"

class KQAppZhuAnNiuView : public KQAppHomeView {
public:
    static KQAppZhuAnNiuView* create() { return engine::create<KQAppZhuAnNiuView>(); }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Redraws the button for the current language.
    void changeLanguage();
};
