#pragma once
// The loading curtain: fades in over the old screen, takes every touch, then dissolves tile by tile.
#include "engine/core/EventListener.h"
#include "engine/render/GridNode.h"

class LoadingView : public engine::GridNode {
public:
    static LoadingView* create() { return engine::create<LoadingView>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Starts the dissolve; the curtain removes itself when it is over.
    void onClear();

private:
    engine::RefPtr<engine::TouchListener> listener_;
};
