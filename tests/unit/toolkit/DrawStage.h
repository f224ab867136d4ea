#pragma once
// A headless stage with canvas and target pictures written to a temporary folder, and the painting
// singleton's stroke state brought back to zero.
#include <string>

#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"
#include "toolkit/DrawManager.h"

namespace painting_testing {

using engine::Color4B;
using engine::Image;
using engine::Vec2;

// Opaque pixels that differ from one another and between canvas and target, so every copied pixel shows.
inline Image patternImage(int width, int height, uint8_t seed) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y, {uint8_t(x * 7 + seed), uint8_t(y * 5 + seed * 3), uint8_t(x + y + seed * 11), 255});
    return image;
}

class DrawStage : public engine::testing::RenderStage {
protected:
    void SetUp() override {
        RenderStage::SetUp();
        draw()->setDrawLockNum(0);
        draw()->onDrawBegan({0, 0});
    }

    static DrawManager* draw() { return DrawManager::getInstance(); }

    // Writes a picture under a name no earlier test used (the caches live for the whole run).
    std::string picture(const std::string& name, const Image& image) {
        static int written = 0;
        return engine::testing::writePicture(pictures, std::to_string(++written) + "-" + name, image);
    }

    // The canvas picture's sprite, lower-left corner at the window's, one point a pixel.
    engine::Sprite* canvasNode(const std::string& path) {
        engine::Sprite* node = engine::Sprite::create(path);
        EXPECT_TRUE(node);
        node->setAnchorPoint({0, 0});
        scene->addChild(node);
        return node;
    }

    // The pixels a node on the window's bottom edge, `left` points from its corner, shows as an image
    // of `width` × `height`.
    Image shownPixels(int width, int height, int left = 0) {
        Image f = frame();
        Image shown(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                shown.setPixel(x, y, f.pixel(left + x, f.height() - height + y));
        return shown;
    }
};

inline bool sameBytes(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + a.dataLength(), b.data());
}

}  // namespace painting_testing
