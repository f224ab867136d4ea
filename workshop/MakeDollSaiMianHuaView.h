#pragma once
// Stuffing the toy and giving it a face. Its content comes with the workshop screens.
#include "toolkit/DropView.h"

class MakeDollSaiMianHuaView : public DropView {
public:
    static MakeDollSaiMianHuaView* create() { return engine::create<MakeDollSaiMianHuaView>(); }
};
