#pragma once
// The cross-promotion strip of the home screen: the more-games button with a twinkle that flips
// through four pictures, and a column of apps that grows into view and wiggles one app at a time.
#include "services/crosspromo/KQAppBaseNoSUIView.h"

class KQAppHomeView : public KQAppBaseNoSUIView {
public:
    static KQAppHomeView* create() { return engine::create<KQAppHomeView>(); }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Wiggles one app of the column, then again after a second, for as long as the strip lives.
    void addAction();
    // Shows the next child of "gundong" every 0.5 s.
    void addGunDongAction();

protected:
    engine::Node* findNode(const std::string& name) const;

private:
    int gunDongCounter_ = 0;
};
