#pragma once
// The next thing a child can do on a screen, shown by the idle hand with its real gesture.
#include "engine/core/Node.h"

struct HintAction {
    enum Gesture { NONE, TAP, DRAG, RUB, SWIPE_UP };

    static HintAction tap(engine::Node* node) { return {TAP, node, nullptr}; }
    static HintAction drag(engine::Node* from, engine::Node* to) { return {DRAG, from, to}; }
    // Carry the tool to the area, then rub back and forth over it.
    static HintAction rub(engine::Node* tool, engine::Node* area) { return {RUB, tool, area}; }
    // Push the node upwards, again and again.
    static HintAction swipeUp(engine::Node* node) { return {SWIPE_UP, node, nullptr}; }

    // A gesture whose nodes are all there: what to tap, rub with, swipe or drag; where to drag or rub.
    bool valid() const { return gesture != NONE && from && (to || gesture == TAP || gesture == SWIPE_UP); }
    bool operator==(const HintAction&) const = default;

    Gesture gesture = NONE;
    engine::Node* from = nullptr;
    engine::Node* to = nullptr;
};
