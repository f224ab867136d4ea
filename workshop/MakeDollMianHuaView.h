#pragma once
// Picking cotton. Its content comes with the workshop screens.
#include "toolkit/DropView.h"

class MakeDollMianHuaView : public DropView {
public:
    static MakeDollMianHuaView* create() { return engine::create<MakeDollMianHuaView>(); }
};
