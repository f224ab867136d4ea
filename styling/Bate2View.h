#pragma once
// Playing with the toy (scene 13), after the bath: the dressed toy flies in and rocks; the player drags
// it into the girl's arms, and two seconds after she holds it the next button shows.
//
// The node tree "3_2.csb" holds the loose toy "wawa" and "girl" with the toy places "wawa1" … "wawa4",
// one per toy kind. A place's opacity is its state: 1 empty, 255 the girl holds the toy.
#include "styling/SaveFaceView.h"

class Bate2View : public SaveFaceView {
public:
    static Bate2View* create() { return engine::create<Bate2View>(); }
    void onRun() override;
    // The toy flies in from the left and rocks.
    void addWaWaAction();
    // The girl holds the toy: the next button, two seconds later.
    void addKaiXinAction();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The toy into her arms.
    HintAction getNextAction() override;

private:
    engine::Node* getWaWa() const;
    // The place in the girl's arms for the chosen toy.
    engine::Node* getPlace() const;
};
