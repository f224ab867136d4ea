#pragma once
// Base of the cross-promotion badges that sit inside a screen or the button bar: they take touches
// in drawing order like any view, and do not join the pop-up stack (no fixed priority, no pop-up
// index), so a badge neither goes before the screens' pop-ups nor before the loading curtain.
#include "services/crosspromo/KQAppBaseView.h"

class KQAppBaseNoSUIView : public KQAppBaseView {
public:
    void onEnter() override { BaseView::onEnter(); }
    void onExit() override { BaseView::onExit(); }
};
