#pragma once
// Stock feedback animations that every screen uses.
#include "engine/core/Node.h"

class EffectManager {
public:
    static EffectManager* getInstance();

    // Squash and stretch, ending at scale (sx, sy); stops the node's other actions first.
    void playToFlatToInit(engine::Node* node, float sx, float sy);
    // An endless wobble.
    void playShake(engine::Node* node);
    // Pops in from nothing to the node's scale.
    void playBySmallToBig(engine::Node* node);
    // A sparkle and a chime when something is put on.
    void addDressUpPar(engine::Node* node);
    // The camera flash over the whole window.
    void addPrintScreen();

private:
    EffectManager() = default;
};
