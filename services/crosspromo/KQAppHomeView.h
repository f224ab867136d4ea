#pragma once
// The scrolling cross-promotion badge of the home screen; its content comes with cross-promotion.
#include "services/crosspromo/KQAppBaseView.h"

class KQAppHomeView : public KQAppBaseView {
public:
    static KQAppHomeView* create() { return engine::create<KQAppHomeView>(); }
};
