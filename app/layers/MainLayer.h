#pragma once
// Holds the current screen view.
#include "engine/core/Node.h"

class MainLayer : public engine::Node {
public:
    static MainLayer* getInstance();
    static MainLayer* create() { return engine::create<MainLayer>(); }
    bool init() override;

    // Adds the view and makes it the current one; null is ignored.
    void addUINode(engine::Node* node);
    // The current view, or null once it has been removed.
    engine::Node* getUINode() const { return uiNode_.get(); }
    void setUINode(engine::Node* node) { uiNode_ = node; }

private:
    engine::WeakRef<engine::Node> uiNode_;
};
