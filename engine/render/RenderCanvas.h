#pragma once
// An off-screen canvas: a window-sized (or given-size) 8-bit RGBA target that nodes are drawn into,
// shown in the tree through its own sprite, read back as a picture or saved to a file.
//
// Orientation: the canvas's texture stores its rows bottom-up (world y = 0 in the first row), as GL
// platforms do. The canvas's own sprite is flipped in y so it shows the picture upright; a new sprite
// made on the same texture shows it upside down unless it is flipped (flipY, or a negative y scale).
// newImage() and the saved files are upright: rows top first, like any decoded picture.
//
// Placement: the sprite sits at the canvas node's origin with its own anchor (0.5, 0.5), and the
// canvas node's anchor is (0, 0); so the canvas's position is where the sprite's anchor spot lands.
//
// Drawing needs a live render context but no frame: begin/drawNode/end draw at once.
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite;

class RenderCanvas : public Node {
public:
    // The size of the window.
    static RenderCanvas* create();
    static RenderCanvas* create(int width, int height) { return engine::create<RenderCanvas>(width, height); }
    using Node::init;
    bool init(int width, int height);

    // Drawing between begin and end goes into the canvas (begin/end pairs may nest).
    void begin();
    void end();
    bool isDrawing() const { return depth_ > 0; }
    // Draws the node and its subtree as they are on screen: with its parent's world transform,
    // displayed opacity and colour. Outside begin/end it begins and ends by itself.
    void drawNode(Node* node);
    // Sets every pixel (straight RGBA); transparent by default.
    void clear(Color4B color = {0, 0, 0, 0});

    Sprite* getSprite() const { return sprite_.get(); }
    Texture* getTexture() const { return texture_.get(); }
    int getPixelWidth() const { return texture_ ? texture_->getWidth() : 0; }
    int getPixelHeight() const { return texture_ ? texture_->getHeight() : 0; }

    // The pixels, upright (rows top first), straight alpha.
    Image newImage();
    // Writes the pixels to `path` as it is given: PNG, or JPEG for a ".jpg"/".jpeg" path.
    bool saveToFile(const std::string& path);
    // Writes during the next frame's drawing (RenderContext::renderFrame), then calls back with
    // whether the file was written. The canvas stays alive until then.
    void saveToFileDeferred(const std::string& path, std::function<void(bool saved)> callback = {});

    // A canvas being drawn into does not draw itself.
    void visit(Renderer& renderer, const VisitState& parent) override;

private:
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    int depth_ = 0;
};

}  // namespace engine
