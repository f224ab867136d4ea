/*
 * Draws into a texture by making it the renderer's current target between begin and end. depth_
 * counts the targets this canvas has pushed; drawNode, clear and newImage open and close a pair of
 * their own, and look at depth_ after begin to learn whether there is anything to draw into. Both
 * ways of saving go through newImage, either at once or as work queued for the next frame.
 */
#include "engine/render/RenderCanvas.h"

#include "engine/core/Director.h"
#include "engine/render/PixelOps.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {
// The canvas's device texture, or null when there is nothing to draw with.
SDL_Texture* drawableTarget(Texture* texture) {
    return texture && Renderer::current() ? texture->getSDLTexture() : nullptr;
}
}  // namespace

RenderCanvas* RenderCanvas::create() {
    Size win = Director::getInstance()->getWinSize();
    return create(int(win.width), int(win.height));
}

bool RenderCanvas::init(int width, int height) {
    texture_ = Texture::createRenderTarget(width, height);
    if (!texture_) return false;
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setFlippedY(true);
    addChild(sprite_.get());
    setContentSize({float(width), float(height)});
    setAnchorPoint({0, 0});
    return true;
}

// Without a texture or a renderer nothing is pushed and depth_ stays as it was. A nested call
// pushes the same texture again, which also flushes the quads queued so far.
void RenderCanvas::begin() {
    SDL_Texture* target = drawableTarget(texture_.get());
    if (!target) return;
    Renderer::current()->pushTarget(target, texture_->getWidth(), texture_->getHeight(), true);
    texture_->markContentChanged();
    ++depth_;
}

void RenderCanvas::end() {
    if (depth_ == 0) return;
    // Counted down even if the renderer has gone, so the canvas does not stay marked as being
    // drawn into.
    --depth_;
    if (Renderer* renderer = Renderer::current()) renderer->popTarget();
}

void RenderCanvas::drawNode(Node* node) {
    if (!node) return;
    begin();
    if (depth_ == 0) return;
    VisitState state;
    // A node without a parent is drawn with the default state, so only its own transform and
    // colour count.
    if (Node* parent = node->getParent()) {
        state.transform = parent->getNodeToWorldTransform();
        state.opacity = parent->getDisplayedOpacity() / 255.0f;
        state.color = parent->getDisplayedColor();
    }
    node->visit(*Renderer::current(), state);
    end();
}

void RenderCanvas::clear(Color4B color) {
    begin();
    if (depth_ == 0) return;
    Renderer* renderer = Renderer::current();
    // A clear writes the colour without blending, so it must already be in the stored form: white
    // at alpha 128 goes in as 128 in all four channels.
    if (renderer->usesPremultipliedAlpha()) color = premultiplied(color);
    SDL_SetRenderDrawColor(renderer->getSDLRenderer(), color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer->getSDLRenderer());
    end();
}

Image RenderCanvas::newImage() {
    begin();
    if (depth_ == 0) return {};
    Renderer* renderer = Renderer::current();
    Image image(texture_->getWidth(), texture_->getHeight());
    // Reads the current target, so it has to come before end. The flush made by begin has already
    // sent quads queued in an outer begin/end pair.
    bool read = SDL_RenderReadPixels(renderer->getSDLRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                     image.data(), int(image.pitch())) == 0;
    end();
    if (!read) return {};
    image.flipVertical();  // stored bottom-up
    if (renderer->usesPremultipliedAlpha())
        unpremultiplyAlpha(image.data(), std::size_t(image.width()) * image.height());
    return image;
}

bool RenderCanvas::saveToFile(const std::string& path) {
    Image image = newImage();
    return !image.empty() && image.saveToFile(path);
}

void RenderCanvas::saveToFileDeferred(const std::string& path, std::function<void(bool)> callback) {
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        if (callback) callback(false);
        return;
    }
    // The queued work holds this reference. If the renderer is destroyed before another frame, the
    // work runs with drawn false, so the callback still comes.
    RefPtr<RenderCanvas> self(this);
    renderer->runWithNextFrame([self, path, callback = std::move(callback)](bool drawn) {
        bool saved = drawn && self->saveToFile(path);
        if (callback) callback(saved);
    });
}

void RenderCanvas::visit(Renderer& renderer, const VisitState& parent) {
    // Its sprite would sample the very texture that is being written.
    if (depth_ > 0) return;
    Node::visit(renderer, parent);
}

}  // namespace engine
