#pragma once
// The painting engine: a finger reveals a finished picture (the target) over a starting picture (the
// canvas) shown by an image node. Each touch event stamps a disc at the touch point and, with IsAuto,
// a band of 11-pixel steps from the previous point; the canvas buffer goes to the node's texture on
// every third event that paints.
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/ui/Sprite.h"
#include "toolkit/DrawCopyManager.h"

class DrawManager : public DrawCopyManager {
public:
    // Made zeroed on first use and kept for the whole run.
    static DrawManager* getInstance();

    // A painting touch begins at `point` (world space).
    void onDrawBegan(engine::Vec2 point);
    // One touch-move event: paints the canvas of `initPath` with the target of `drawPath` from the
    // previous point to `point` (world space), shown by `canvasNode`. Nothing without a node.
    void onDrawImage(engine::Sprite* canvasNode, engine::Vec2 point, const std::string& initPath,
                     const std::string& drawPath, DRAWTYPE drawType, int32_t radius, bool isAuto);
    void onDrawEnd();
    // Reloads the cached canvas of `path` from its file, wiping its paint. The node keeps showing its
    // texture until the next upload.
    void onClearDrawImage(const std::string& path);

    // Appends the stamps of a stroke between two points in canvas-node space.
    void onDecodeDrawImage(engine::Vec2 from, engine::Vec2 to);
    // A disc of the radius around the point.
    void decodePointVector(engine::Vec2 point);
    // One band step: 11 pixels along the stepping axis, 2 × radius + 1 across it.
    void decodeLineVector(engine::Vec2 point, bool stepsInY);

private:
    DrawManager() = default;
    // Shows the canvas buffer on the node: only the painted part when the node still shows the
    // texture made from this buffer, else a new texture of the whole buffer.
    void uploadCanvas(engine::Sprite* canvasNode);
};
