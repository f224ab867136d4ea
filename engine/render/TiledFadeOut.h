#pragma once
// Dissolves a GridNode tile by tile from its bottom-left corner to its top-right one: each tile
// shrinks to nothing over half the duration, starting later the further it lies from the corner.
// On any other node it does nothing but take its time.
#include "engine/core/Action.h"

namespace engine {

class TiledFadeOut : public ActionInterval {
public:
    static TiledFadeOut* create(double duration, int columns, int rows) {
        return engine::create<TiledFadeOut>(duration, columns, rows);
    }
    bool init(double duration, int columns, int rows);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int columns_ = 1, rows_ = 1;
};

}  // namespace engine
