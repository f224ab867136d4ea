#pragma once
// The level map's cross-promotion badge: one app that shakes and changes every 5 seconds.
#include "services/crosspromo/KQAppBaseNoSUIView.h"

class KQAppDiTuView : public KQAppBaseNoSUIView {
public:
    static KQAppDiTuView* create() { return engine::create<KQAppDiTuView>(); }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Shows another random app, then again after 5 seconds.
    void addAction();

private:
    engine::Node* app() const;
    engine::Node* firstSlot() const;
};
