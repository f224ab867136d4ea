#pragma once
// The bottom layer: listens for the back key, which opens the exit view once, on any screen.
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

class BgLayer : public engine::Node {
public:
    static BgLayer* getInstance();
    static BgLayer* create() { return engine::create<BgLayer>(); }
    bool init() override;
    void onEnter() override;

private:
    void onKeyReleased(int key);
    engine::RefPtr<engine::KeyboardListener> listener_;
};
