#pragma once
// The show stage (scene 16): the finished girl, with her saved face, every dress layer and the saved
// toy in her arms, next to "baby" on a lit stage. Either figure follows a dragging finger, and a tap
// on it turns it round. The rocking camera "xiangji" opens the photo pop-up.
//
// "6.csb" holds "girl" (her layers, and "wawa1" … "wawa4", the toy's place for each animal), "baby"
// and "xiangji"; "6_bj.csb" is the stage behind them.
#include "styling/SaveFaceView.h"

class ShowView : public SaveFaceView {
public:
    // A touch that ends within this many units of where it began on both axes is a tap.
    static constexpr int kTapDistance = 10;

    static ShowView* create() { return engine::create<ShowView>(); }
    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The camera.
    HintAction getNextAction() override { return HintAction::tap(getStageNode("xiangji")); }

private:
    engine::Node* getStageNode(const char* name) const;
    // Whether the touched node is one of the two figures.
    bool isFigure(engine::Node* node) const;

    engine::Vec2 touchStart, touchLast;
};
