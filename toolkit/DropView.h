#pragma once
// Base of the screens that take dragged tools. Its drop handling comes with the tool model.
#include "app/views/BaseView.h"

class DropView : public BaseView {
public:
    static DropView* create() { return engine::create<DropView>(); }
};
