#pragma once
// The button bar's more-games button; its picture and list come with cross-promotion.
#include "services/crosspromo/KQAppHomeView.h"

class KQAppZhuAnNiuView : public KQAppHomeView {
public:
    static KQAppZhuAnNiuView* create() { return engine::create<KQAppZhuAnNiuView>(); }
    // Redraws the button for the current language.
    void changeLanguage() {}
};
