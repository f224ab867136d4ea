/*
 * Draws the left part of the sprite's texture, cutting rectangle and UV range by the same share so
 * the picture is not stretched.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ProgressBar::setPercent(float percent) {
    // std::clamp would let NaN through.
    percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
}

void ProgressBar::draw(Renderer& renderer, const VisitState& self) {
    float shown = percent_ / 100;
    if (shown <= 0) return;
    Size size = getContentSize();
    UvRect uv = flippedUv();
    // From 0 to 1 at 25 percent, right becomes 0.25; from 1 to 0 it becomes 0.75.
    uv.right = uv.left + (uv.right - uv.left) * shown;
    renderer.drawTexture(getTexture(), self, {0, 0, size.width * shown, size.height}, uv, getBlendMode());
}

}  // namespace engine
