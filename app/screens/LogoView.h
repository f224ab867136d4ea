#pragma once
// The first screen of every run: the logo, then the home screen.
#include "app/views/BaseView.h"

class LogoView : public BaseView {
public:
    static LogoView* create() { return engine::create<LogoView>(); }
    void onRun() override;
};
