#include "toolkit/DrawManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kHalfStep = 5;  // a band step reaches 5 pixels either side of its point

// Rounds toward zero; values far beyond any canvas are held at ±2^30 so the cast stays defined.
int32_t truncate(float v) {
    constexpr float kFar = 1 << 30;
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp(v, -kFar, kFar));
}

// The steps k = 0 … count whose point start ± k can lie within (low, high): steps wholly off the
// canvas paint nothing, and a point far away must not cost a step per pixel of the distance. The
// margin covers float rounding of the points.
struct StepRange {
    int64_t first, last;
};
StepRange stepsNear(float start, int64_t count, bool forward, double low, double high) {
    double margin = 2 + 1e-6 * (std::abs(double(start)) + double(count) + std::abs(low) + std::abs(high));
    double from = forward ? low - start - margin : start - high - margin;
    double to = forward ? high - start + margin : start - low + margin;
    auto first = int64_t(std::max(0.0, std::floor(from)));
    auto last = int64_t(std::min(double(count), std::ceil(to)));
    return {first, last};
}

}  // namespace

DrawManager* DrawManager::getInstance() {
    static DrawManager* manager = new DrawManager();  // lives for the whole run
    return manager;
}

void DrawManager::onDrawBegan(engine::Vec2 point) {
    lastPoint = point;
}

void DrawManager::onDrawEnd() {}

void DrawManager::onDrawImage(engine::Sprite* canvasNode, engine::Vec2 point, const std::string& initPath,
                              const std::string& drawPath, DRAWTYPE drawType, int32_t radius, bool isAuto) {
    if (!canvasNode) return;
    setIsAuto(isAuto);
    setRadius(radius);
    setDrawType(drawType);
    setInitImage(getInitImageIcon(initPath));
    setDrawImage(getDrawImageIcon(drawPath));
    drawRects.clear();
    onDecodeDrawImage(canvasNode->convertToNodeSpace(lastPoint), canvasNode->convertToNodeSpace(point));
    lastPoint = point;
    if (getDrawType() == DRAW_COPY)
        drawCopyData();
    else
        isChanged = false;  // an unknown effect paints nothing, so there is nothing to send
    drawRects.clear();

    int32_t events = getDrawLockNum();
    setDrawLockNum(events == INT32_MAX ? events : events + 1);
    if (events >= 2 && isChanged) {
        setDrawLockNum(0);
        uploadCanvas(canvasNode);
    }
}

void DrawManager::onDecodeDrawImage(engine::Vec2 from, engine::Vec2 to) {
    decodePointVector(to);
    if (!getIsAuto()) return;
    const float dx = to.x - from.x, dy = to.y - from.y;
    const int64_t n = std::abs(int64_t(truncate(dx))), m = std::abs(int64_t(truncate(dy)));
    const engine::Image* canvas = getInitImage();
    const double width = canvas ? canvas->width() : 0, height = canvas ? canvas->height() : 0;
    if (n > m) {
        // Mostly sideways: a step every pixel in x. A step paints only while its x lies in (−6, width + 5).
        const float slope = dy / dx;
        StepRange steps = stepsNear(from.x, n, dx > 0, -kHalfStep - 1, width + kHalfStep);
        for (int64_t k = steps.first; k <= steps.last; ++k) {
            const float s = float(dx > 0 ? k : -k);
            decodeLineVector({from.x + s, from.y + slope * s}, false);
        }
        return;
    }
    // Mostly up or down (also when both moves are equal): a step every pixel in y, which paints only
    // while its y lies in (−5, height + 6).
    StepRange steps = stepsNear(from.y, m, dy > 0, -kHalfStep, height + kHalfStep + 1);
    for (int64_t k = steps.first; k <= steps.last; ++k) {
        const float s = float(dy > 0 ? k : -k);
        if (dy == 0)
            decodeLineVector({from.x, from.y + s}, true);
        else
            decodeLineVector({from.x + s * dx / dy, from.y + s}, true);
    }
}

void DrawManager::decodePointVector(engine::Vec2 point) {
    const float r = float(getRadius());
    drawRects.push_back({truncate(point.x - r), truncate(point.x + r), truncate(point.y - r),
                         truncate(point.y + r), truncate(point.x), truncate(point.y), true});
}

void DrawManager::decodeLineVector(engine::Vec2 point, bool stepsInY) {
    const float r = float(getRadius()), h = float(kHalfStep);
    const float acrossX = stepsInY ? r : h, acrossY = stepsInY ? h : r;
    drawRects.push_back({truncate(point.x - acrossX), truncate(point.x + acrossX),
                         truncate(point.y - acrossY), truncate(point.y + acrossY), truncate(point.x),
                         truncate(point.y), false});
}

void DrawManager::onClearDrawImage(const std::string& path) {
    for (DrawImageIcon& icon : initIcons) {
        if (icon.path != path) continue;
        engine::Image fresh = decodePicture(path);
        if (!fresh.empty() && fresh.width() == icon.image.width() && fresh.height() == icon.image.height())
            std::copy_n(fresh.data(), fresh.dataLength(), icon.image.data());  // keeps the buffer's storage
        else
            icon.image = std::move(fresh);  // a file of another size (or none): the old pixels are freed
        icon.unsent = DrawBox::covering(icon.image);  // the texture shown still has the old paint
    }
}

void DrawManager::uploadCanvas(engine::Sprite* canvasNode) {
    engine::Image* canvas = getInitImage();
    if (!canvas || canvas->empty()) return;
    DrawImageIcon* icon = findInitIcon(canvas);
    engine::Texture* shown = icon ? icon->shown.get() : nullptr;
    bool sent = false;
    if (shown && canvasNode->getTexture() == shown) {
        const DrawBox& box = icon->unsent;
        sent = box.empty() || shown->updateRegion(*canvas, box.left, box.top, box.right - box.left + 1,
                                                  box.bottom - box.top + 1);
    }
    if (!sent) {
        engine::Texture* texture = engine::Texture::create(*canvas);
        if (!texture) return;
        canvasNode->setTexture(texture, true);
        if (icon) icon->shown = texture;
    }
    if (icon) icon->unsent = {};
}
