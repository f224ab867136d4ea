#pragma once
// The root of a node tree that the director runs. Its content size is the window.
#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create() { return engine::create<Scene>(); }
    bool init() override;
};

}  // namespace engine
