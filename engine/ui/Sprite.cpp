#include "engine/ui/Sprite.h"

#include <utility>

#include "engine/render/TextureCache.h"
#include "engine/ui/SoftClip.h"

namespace engine {

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file) {
    Texture* texture = TextureCache::instance().load(file);
    return texture && init(texture);
}

bool Sprite::init(Texture* texture) {
    Sprite::init();
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture, bool keepSize) {
    texture_ = texture;
    if (!keepSize) setContentSize(texture ? texture->getContentSize() : Size{});
}

bool Sprite::setTexture(const std::string& file, bool keepSize) {
    Texture* texture = TextureCache::instance().load(file);
    if (!texture) return false;
    setTexture(texture, keepSize);
    return true;
}

UvRect Sprite::flippedUv() const {
    UvRect uv;
    if (flippedX_) std::swap(uv.left, uv.right);
    if (flippedY_) std::swap(uv.top, uv.bottom);
    return uv;
}

void Sprite::draw(Renderer& renderer, const VisitState& self) {
    Size size = getContentSize();
    SoftClip::drawTexture(renderer, texture_.get(), self, {0, 0, size.width, size.height}, flippedUv(),
                          blend_);
}

}  // namespace engine
