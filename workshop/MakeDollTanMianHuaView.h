#pragma once
// Fluffing the cotton. Its content comes with the workshop screens.
#include "toolkit/DropView.h"

class MakeDollTanMianHuaView : public DropView {
public:
    static MakeDollTanMianHuaView* create() { return engine::create<MakeDollTanMianHuaView>(); }
};
