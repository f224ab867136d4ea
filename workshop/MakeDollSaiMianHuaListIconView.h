#pragma once
// One choice of the face strip: choosing it stores the part's number in the play state and puts the
// part on the toy with a sparkle.
#include "toolkit/ListIconView.h"

class MakeDollSaiMianHuaListIconView : public ListIconView {
public:
    static MakeDollSaiMianHuaListIconView* create() {
        return engine::create<MakeDollSaiMianHuaListIconView>();
    }
    void onClick() override;
    using ListIconView::onClick;
};
