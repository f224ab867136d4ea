#pragma once
// The title screen: the animated title and a pulsing start button that leads to the level map, and
// the button "album" that opens the child's album.
#include "app/views/BaseView.h"

class HomeView : public BaseView {
public:
    static HomeView* create() { return engine::create<HomeView>(); }
    void onRun() override;
    void onStart();
    void addAnimate();
    void onClickStart();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    HintAction getNextAction() override;

private:
    engine::Node* startButton() const;
    engine::Node* albumButton() const;
};
