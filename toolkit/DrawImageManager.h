#pragma once
// The painting engine's state: the brush settings of the current stroke, its stamps, and the
// canvas and target pixel buffers cached by picture path for the whole run.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

// How a stamp changes the canvas.
enum DRAWTYPE : int32_t {
    DRAW_COPY = 0,  // the canvas pixel takes the target pixel's four bytes
};

// One stamp of a touch event: inclusive pixel bounds in canvas-node space and the point behind it.
struct DrawRect {
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    int32_t centerX = 0, centerY = 0;
    bool isCircle = false;  // the disc of the brush radius around the centre, else the whole rectangle
};

// Pixels of a buffer painted since it was last sent to its texture: inclusive columns and rows of
// the buffer (rows counted from the top), empty when right < left.
struct DrawBox {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    static DrawBox covering(const engine::Image& image) {
        if (image.empty()) return {};
        return {0, 0, image.width() - 1, image.height() - 1};
    }
    bool empty() const { return right < left; }
    void add(int x0, int x1, int row) {
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
};

// One cache entry: a picture's decoded pixels by the path the caller named.
struct DrawImageIcon {
    std::string path;
    engine::Image image;
    // Canvases only: the texture last made from this buffer and what has been painted since.
    engine::WeakRef<engine::Texture> shown;
    DrawBox unsent;
};

class DrawImageManager {
public:
    virtual ~DrawImageManager() = default;

    virtual engine::Image* getInitImage() const { return InitImage; }
    virtual void setInitImage(engine::Image* image) { InitImage = image; }
    virtual engine::Image* getDrawImage() const { return DrawImage; }
    virtual void setDrawImage(engine::Image* image) { DrawImage = image; }
    virtual bool getIsAuto() const { return IsAuto; }
    virtual void setIsAuto(bool value) { IsAuto = value; }
    virtual int32_t getRadius() const { return Radius; }
    virtual void setRadius(int32_t value) { Radius = value; }
    virtual DRAWTYPE getDrawType() const { return DrawType; }
    virtual void setDrawType(DRAWTYPE value) { DrawType = value; }
    virtual int32_t getDrawLockNum() const { return DrawLockNum; }
    virtual void setDrawLockNum(int32_t value) { DrawLockNum = value; }

    // The cached buffer of a picture, decoded and cached on the first call for its path. A picture
    // that cannot be decoded gives an empty buffer, on which nothing paints.
    engine::Image* getInitImageIcon(const std::string& path);
    engine::Image* getDrawImageIcon(const std::string& path);

protected:
    DrawImageManager() = default;
    // The cache entry that owns a canvas buffer; null for a buffer the cache does not hold.
    DrawImageIcon* findInitIcon(const engine::Image* image);
    // Decodes a picture found through the resource search paths; empty when it cannot be had.
    static engine::Image decodePicture(const std::string& path);

    std::vector<DrawRect> drawRects;
    // Deques keep every buffer where it is while entries are appended, as InitImage and DrawImage
    // point into them.
    std::deque<DrawImageIcon> initIcons;
    std::deque<DrawImageIcon> drawIcons;
    bool isChanged = false;
    engine::Image* InitImage = nullptr;
    engine::Image* DrawImage = nullptr;
    bool IsAuto = false;
    int32_t Radius = 0;
    DRAWTYPE DrawType = DRAW_COPY;
    int32_t DrawLockNum = 0;
    engine::Vec2 lastPoint;
};
