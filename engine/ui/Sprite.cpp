/*
 * Draws a texture stretched over a node's content size, as one quad or as the separate pieces the
 * texture lists. The quads go through SoftClip::drawTexture, so an open clip scope cuts them.
 * Loading by file name uses the shared texture cache and ends in the same setter as a texture
 * handed in directly. The flips are only flags, applied anew at each draw. getDrawnRects repeats
 * the piece placement of draw(), so a change to one must be made in the other.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
    // Named with its class so that a subclass's init() override is not run from here. A null
    // texture is accepted too and leaves a sprite of size zero.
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
    // Swapping the edges mirrors the picture inside the same quad, so a flip never moves the node.
    if (flippedX_) std::swap(uv.left, uv.right);
    if (flippedY_) std::swap(uv.top, uv.bottom);
    return uv;
}

void Sprite::draw(Renderer& renderer, const VisitState& self) {
    Size size = getContentSize();
    if (!texture_ || texture_->getPieces().empty()) {
        SoftClip::drawTexture(renderer, texture_.get(), self, {0, 0, size.width, size.height}, flippedUv(),
                              blend_);
        return;
    }
    // Only the pieces, each where it lies in the whole picture. Edges are worked out from whole
    // pixels, so that pieces that touch share their edge exactly and no pixel along it is drawn twice.
    const Size whole = texture_->getContentSize();
    const int left = texture_->getStoredLeft(), top = texture_->getStoredTop();
    auto localX = [&](int x) { return float(flippedX_ ? whole.width - x : x) * size.width / whole.width; };
    // Picture rows count down from the top while local y counts up, so it is the unflipped y that
    // is subtracted. In a picture 100 high shown at 200, row 10 lands at 90 * 200 / 100 = 180, or
    // at 20 when flipped.
    auto localY = [&](int y) { return float(flippedY_ ? y : whole.height - y) * size.height / whole.height; };
    for (const PictureRect& piece : texture_->getPieces()) {
        const int x0 = left + piece.x, x1 = x0 + piece.width, y0 = top + piece.y, y1 = y0 + piece.height;
        const float ax = localX(x0), bx = localX(x1), ay = localY(y0), by = localY(y1);
        const float u0 = float(x0) / whole.width, u1 = float(x1) / whole.width;
        const float v0 = float(y0) / whole.height, v1 = float(y1) / whole.height;
        // Corners of the local rectangle: its low x shows u0 unless flipped, its low y v1 unless flipped.
        const UvRect uv{flippedX_ ? u1 : u0, flippedY_ ? v1 : v0, flippedX_ ? u0 : u1, flippedY_ ? v0 : v1};
        // Unless flipped vertically, ay is the higher edge, and a horizontal flip puts ax right of
        // bx; min and abs give a low corner and a positive size in each case.
        SoftClip::drawTexture(renderer, texture_.get(), self,
                              {std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay)}, uv,
                              blend_);
    }
}

std::vector<Rect> Sprite::getDrawnRects() const {
    std::vector<Rect> rects;
    const Size size = getContentSize();
    if (!texture_ || size.width <= 0 || size.height <= 0) return rects;
    const Size whole = texture_->getContentSize();
    // The size test also keeps the divisions by the whole size below from dividing by zero.
    if (!texture_->isTrimmed() || whole.width <= 0 || whole.height <= 0) {
        rects.push_back({0, 0, size.width, size.height});
        return rects;
    }
    // As draw() lays the pieces out: picture pixels (y down from the top) scaled to the content.
    const int left = texture_->getStoredLeft(), top = texture_->getStoredTop();
    auto add = [&](const PictureRect& piece) {
        const int x0 = left + piece.x, x1 = x0 + piece.width, y0 = top + piece.y, y1 = y0 + piece.height;
        const float ax = float(flippedX_ ? whole.width - x0 : x0) * size.width / whole.width;
        const float bx = float(flippedX_ ? whole.width - x1 : x1) * size.width / whole.width;
        const float ay = float(flippedY_ ? y0 : whole.height - y0) * size.height / whole.height;
        const float by = float(flippedY_ ? y1 : whole.height - y1) * size.height / whole.height;
        rects.push_back({std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay)});
    };
    // A trimmed picture without pieces counts as one piece as large as the stored texture, which
    // add shifts by the stored offset.
    if (texture_->getPieces().empty())
        add({0, 0, texture_->getWidth(), texture_->getHeight()});
    else
        for (const PictureRect& piece : texture_->getPieces())
            add(piece);
    return rects;
}

}  // namespace engine
