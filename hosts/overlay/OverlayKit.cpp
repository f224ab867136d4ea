/*
 * Builds the pieces that overlays share: filled boxes, captions, touch handling and a place on the
 * running scene. Nothing is kept between calls; the window size and the scene are read from the
 * director each time, and an overlay's name on the scene is what a later one replaces it by.
 */
#include "hosts/overlay/OverlayKit.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace hosts::overlay {

namespace {
engine::Director* director() {
    return engine::Director::getInstance();
}
}  // namespace

engine::Sprite* solidBox(engine::Size size, engine::Color4B color) {
    // The colour is in the picture, not the node's colour and opacity, which would tint the children.
    engine::Image pixel(1, 1);
    pixel.fill(color);
    engine::Sprite* box = engine::Sprite::createWithTexture(engine::Texture::create(pixel));
    box->setAnchorPoint({0, 0});
    box->setContentSize(size);
    return box;
}

float textSize() {
    // A window 1024 high gives about 28.4; below a height of 432 the floor of 12 applies.
    return std::max(12.0f, director()->getWinSize().height / 36);
}

engine::Label* caption(const std::string& text, float fontSize, engine::Color3B colour, float width) {
    engine::Label* label = engine::Label::create(text, fontSize, {width, 0});
    label->setTextColor(colour);
    return label;
}

bool contains(const engine::Node& node, engine::Vec2 world) {
    engine::Size size = node.getContentSize();
    // The point is taken into the node's own space, so the rectangle can start at 0, 0 wherever
    // the node sits.
    return engine::Rect{0, 0, size.width, size.height}.containsPoint(node.convertToNodeSpace(world));
}

bool attachToScene(engine::Node* overlay, const std::string& name, int zAbove) {
    engine::Scene* scene = director()->getRunningScene();
    if (!scene) return false;
    // The earlier holder of the name goes before the new one is added, so a repeated call replaces
    // it instead of stacking a second.
    scene->removeChildByName(name);
    overlay->setName(name);
    scene->addChild(overlay, kOverlayZ + zAbove);
    return true;
}

void listenForTouches(engine::Node* overlay, int priority, std::function<bool(engine::Vec2)> claims,
                      std::function<void(engine::Vec2)> ended) {
    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [claims = std::move(claims)](engine::Touch* touch, engine::Event*) {
        return claims(touch->getLocation());
    };
    listener->onTouchEnded = [ended = std::move(ended)](engine::Touch* touch, engine::Event*) {
        ended(touch->getLocation());
    };
    director()->getEventDispatcher().addListenerWithFixedPriority(listener, priority, overlay);
}

}  // namespace hosts::overlay
