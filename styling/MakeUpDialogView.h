#pragma once
// The make-up screen's greeting card ("4_duihua.csb"); closing it brings the tray.
#include "workshop/MakeDollDialogView.h"

class MakeUpDialogView : public MakeDollDialogView {
public:
    static MakeUpDialogView* create() { return engine::create<MakeUpDialogView>(); }

protected:
    const char* getDocument() const override { return "4_duihua.csb"; }
    void onClosed(BaseView* screen) override;
};
