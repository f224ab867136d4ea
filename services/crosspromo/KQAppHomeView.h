#pragma once
// The scrolling cross-promotion badge of the home screen; its content comes with cross-promotion.
#include "services/crosspromo/KQAppBaseNoSUIView.h"

class KQAppHomeView : public KQAppBaseNoSUIView {
public:
    static KQAppHomeView* create() { return engine::create<KQAppHomeView>(); }
};
