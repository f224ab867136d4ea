#pragma once
// A node that shows a texture stretched over its content size.
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Node {
public:
    // A sprite with no picture: it draws nothing until given a texture.
    static Sprite* create() { return engine::create<Sprite>(); }
    // A picture found through the resource search paths; null when it is missing or undecodable.
    static Sprite* create(const std::string& file) { return engine::create<Sprite>(file); }
    static Sprite* createWithTexture(Texture* texture) { return engine::create<Sprite>(texture); }
    bool init() override;
    bool init(const std::string& file);
    bool init(Texture* texture);

    // With keepSize the content size stays and the new picture stretches to it; otherwise the sprite
    // takes the picture's size.
    void setTexture(Texture* texture, bool keepSize = false);
    // Loads through the texture cache; false (and no change) when the picture cannot be had.
    bool setTexture(const std::string& file, bool keepSize = false);
    Texture* getTexture() const { return texture_.get(); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const VisitState& self) override;
    // Where the picture has pixels, in the sprite's content space: the pieces or the rectangle of a
    // picture stored trimmed, the whole content otherwise; none without a picture.
    std::vector<Rect> getDrawnRects() const;

protected:
    // The texture coordinates of the whole picture with the flips applied.
    UvRect flippedUv() const;

private:
    RefPtr<Texture> texture_;
    bool flippedX_ = false, flippedY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
