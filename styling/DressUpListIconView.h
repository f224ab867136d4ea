#pragma once
// One choice of the dress-up strip: choosing it stores its number in the play state and redraws that
// layer of the girl with a sparkle; the clear choice stores the category's clear value, quietly.
#include "toolkit/ListIconView.h"

class DressUpListIconView : public ListIconView {
public:
    static DressUpListIconView* create() { return engine::create<DressUpListIconView>(); }
    void onClick() override;
    using ListIconView::onClick;
};
