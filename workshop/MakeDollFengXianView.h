#pragma once
// Sewing (scene 7): the player pushes the toy's fabric up under the stitching needle of the machine
// until the bar is full; the machine then slides away and the sewn toy settles.
//
// The node tree "1_fengxian.csb" holds "doll" (one child "doll" per animal, tagged with its number,
// each with the fabric "bu" and the bar "pro", which the screen moves to its heads-up node), the machine
// "fengrenji" with its two needle frames "zhen1" and "zhen2", and the machine's base "fengrenjidi1" and
// "fengrenjidi2".
#include "app/views/BaseView.h"
#include "engine/ui/ProgressBar.h"

class MakeDollFengXianView : public BaseView {
public:
    static MakeDollFengXianView* create() { return engine::create<MakeDollFengXianView>(); }
    void onRun() override;

    // The chosen animal's "doll", its fabric and its bar.
    engine::Node* getDoll() const;
    engine::Node* getBu() const;
    // The bar, moved from the doll to the heads-up node "hud" at the window's right edge.
    engine::ProgressBar* getBar() const;
    // The bar's reading, 0 to 100 and more.
    float getPercent() const;
    // The needle's two frames, swapped every 0.1 s for the life of the screen.
    void addZhenAction();
    // The machine slides away, the bar fades and the toy settles; then the next button shows.
    void addFengXianAction();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Upward pushes on the fabric until the bar is full.
    HintAction getNextAction() override;

private:
    // Every move event raises the doll by this much, whatever the finger does.
    static constexpr float kRise = 2;
    engine::Vec2 dollStart;
};
