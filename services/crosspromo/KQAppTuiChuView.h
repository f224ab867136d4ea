#pragma once
// The exit dialog the back key opens: a few of the publisher's apps, "more games", "exit" (ends the
// game at once) and "close".
#include "services/crosspromo/KQAppBaseView.h"

class KQAppTuiChuView : public KQAppBaseView {
public:
    static KQAppTuiChuView* create() { return engine::create<KQAppTuiChuView>(); }
    void onRun() override;
    KQAppTuiChuView() : KQAppBaseView(true) {}
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    engine::Node* panel() const;
};
