#pragma once
// Choosing the toy animal. Its content comes with the workshop screens.
#include "app/views/BaseView.h"

class MakeDollSelectView : public BaseView {
public:
    static MakeDollSelectView* create() { return engine::create<MakeDollSelectView>(); }
};
