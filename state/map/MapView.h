#pragma once
// The level map: six places, one for each activity, and a flag on the one chosen last.
#include "app/views/BaseView.h"

class MapView : public BaseView {
public:
    static MapView* create() { return engine::create<MapView>(); }
    void onRun() override;
    // Moves the flag onto the current level.
    void addCurrentMap();
    // Starts the level of a tapped "level" or "step" node.
    void onSeleteScene(engine::Node* node);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The level after the one played last; the first level before any.
    HintAction getNextAction() override;
};
