#pragma once
// The rate-us badge of the home screen: a beating badge; a tap asks the host for its rating action
// and tells the publisher about the tap, every time.
#include "app/views/BaseView.h"

class RateUsView : public BaseView {
public:
    static RateUsView* create() { return engine::create<RateUsView>(); }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    // The badge picture, "common".
    engine::Node* badge() const;
};
