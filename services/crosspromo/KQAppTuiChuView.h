#pragma once
// The exit dialog the back key opens; what it offers comes with cross-promotion.
#include "services/crosspromo/KQAppBaseView.h"

class KQAppTuiChuView : public KQAppBaseView {
public:
    static KQAppTuiChuView* create() { return engine::create<KQAppTuiChuView>(); }
};
