#pragma once
// Dusting and cutting the fabric. Its content comes with the workshop screens.
#include "toolkit/DropView.h"

class MakeDollCaiQieView : public DropView {
public:
    static MakeDollCaiQieView* create() { return engine::create<MakeDollCaiQieView>(); }
};
