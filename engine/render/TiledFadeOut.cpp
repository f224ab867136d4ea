/*
 * Turns the action's progress into a scale for each tile of the grid it gives its target at the
 * start.
 */
#include "engine/render/TiledFadeOut.h"

#include <algorithm>

#include "engine/render/GridNode.h"

namespace engine {

bool TiledFadeOut::init(double duration, int columns, int rows) {
    if (columns <= 0 || rows <= 0) return false;
    columns_ = columns;
    rows_ = rows;
    return initWithDuration(duration);
}

void TiledFadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* grid = dynamic_cast<GridNode*>(target)) grid->setGrid(columns_, rows_);
}

void TiledFadeOut::update(float t) {
    auto* grid = dynamic_cast<GridNode*>(target_);
    if (!grid || !grid->hasGrid()) return;
    constexpr float kTileShare = 0.5f;  // of the duration that one tile takes to vanish
    // At least 1, so that a single tile does not divide by zero.
    int span = std::max(columns_ + rows_ - 2, 1);
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            // With 3 columns and 2 rows span is 3: tile (2, 1) starts at 0.5 and reaches scale 0
            // at t = 1.
            float start = float(column + row) / span * (1 - kTileShare);
            float progress = std::clamp((t - start) / kTileShare, 0.0f, 1.0f);
            grid->setTileScale(column, row, 1 - progress);
        }
    }
}

}  // namespace engine
