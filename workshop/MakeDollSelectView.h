#pragma once
// Choosing the toy animal: four toys pop onto the shelves and bob, the pincushion blinks, and a tap
// picks the toy that every later workshop screen builds (the play state's selected doll, 1 rabbit,
// 2 fox, 3 deer, 4 panda). The next button appears with the first choice.
#include "app/views/BaseView.h"

class MakeDollSelectView : public BaseView {
public:
    static MakeDollSelectView* create() { return engine::create<MakeDollSelectView>(); }
    void onRun() override;
    // The blink, forever: open eyes, then shut for a tenth of a second every 1.9 s.
    void onEye();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // A toy to choose; once one is, the next button.
    HintAction getNextAction() override;

private:
    // The toys, the UI node's children named "doll", in child order.
    std::vector<engine::Node*> dolls() const;
    void popIn();
};
