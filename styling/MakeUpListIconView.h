#pragma once
// One entry of the make-up list: a colour of its kind (its style), or the kind's clear entry (0).
#include "toolkit/ListIconView.h"

class MakeUpListIconView : public ListIconView {
public:
    static MakeUpListIconView* create() { return engine::create<MakeUpListIconView>(); }
    void onClick() override;
};
