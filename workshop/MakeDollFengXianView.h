#pragma once
// Sewing. Its content comes with the workshop screens.
#include "app/views/BaseView.h"

class MakeDollFengXianView : public BaseView {
public:
    static MakeDollFengXianView* create() { return engine::create<MakeDollFengXianView>(); }
};
