#pragma once
// The top layer: particles, screen stars, the floating drag copy and the loading curtain. Its drag
// guard swallows every other finger while a tool is being dragged.
#include <string>

#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

class EffectLayer : public engine::Node {
public:
    static EffectLayer* getInstance();
    static EffectLayer* create() { return engine::create<EffectLayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // A particle emitter at a world position (or at a node's position), scaled to fit the design.
    // Finite emitters remove themselves when their last particle dies.
    void addParticle(const std::string& file, engine::Vec2 position);
    void addParticle(const std::string& file, engine::Node* node);
    // Twinkling stars all over the window until the layer is cleared.
    void addScreenStar();

private:
    void addStar(engine::Node* spawner);
    engine::RefPtr<engine::TouchListener> listener_;
};
