#pragma once
// One choice of the toy dress-up strip: choosing it stores its number in the play state and redraws
// that part of the toy, with a sparkle; the empty choice stores the category's empty value.
#include "toolkit/ListIconView.h"

class DollDressUpListIconView : public ListIconView {
public:
    static DollDressUpListIconView* create() { return engine::create<DollDressUpListIconView>(); }
    void onClick() override;
    using ListIconView::onClick;
};
