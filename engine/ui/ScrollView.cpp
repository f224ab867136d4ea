#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GridNode.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/SoftClip.h"

namespace engine {

namespace {
constexpr const char* kStepKey = "scroll_view_step";
// Share of the newest frame's drag in the finger's speed; older frames fade out, so a finger that
// stops before lifting leaves almost no glide.
constexpr float kVelocitySmoothing = 0.5f;
// Speed kept per 1/60 s of gliding.
constexpr float kGlideFriction = 0.92f;
// Slower than this (points per second), the content stops.
constexpr float kMinGlideSpeed = 20;
}  // namespace

bool ScrollView::init(Size viewSize) {
    container_ = Node::create();
    addChild(container_.get());
    Node::setContentSize(viewSize);

    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    if (container_) container_->setPosition(clamp(getContentOffset()));
}

void ScrollView::setContainerSize(Size s) {
    container_->setContentSize(s);
    container_->setPosition(clamp(getContentOffset()));
}

Vec2 ScrollView::minContainerOffset() const {
    Size view = getViewSize();
    float w = getContainerSize().width * container_->getScaleX();
    float h = getContainerSize().height * container_->getScaleY();
    return {std::min(0.0f, view.width - w), view.height - h};
}

Vec2 ScrollView::maxContainerOffset() const {
    Size view = getViewSize();
    float h = getContainerSize().height * container_->getScaleY();
    return {0, std::max(0.0f, view.height - h)};
}

Vec2 ScrollView::clamp(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

bool ScrollView::moveContainer(Vec2 offset) {
    Vec2 before = getContentOffset();
    container_->setPosition(clamp(offset));
    if (getContentOffset() == before) return false;
    didScroll();
    return true;
}

void ScrollView::didScroll() {
    if (ScrollViewDelegate* d = delegate_.get()) d->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset) {
    stopMotion();
    moveContainer(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (!(seconds > 0)) {
        setContentOffset(offset);
        return;
    }
    stopMotion();
    animating_ = true;
    animationFrom_ = getContentOffset();
    animationTo_ = clamp(offset);
    animationElapsed_ = 0;
    animationDuration_ = seconds;
    startStepping();
}

void ScrollView::stopMotion() {
    gliding_ = animating_ = false;
    velocity_ = {};
}

void ScrollView::startStepping() {
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, kStepKey);
}

void ScrollView::step(float dt) {
    if (tracking_) {
        Vec2 sample = dt > 0 ? pendingDrag_ / dt : Vec2();
        velocity_ = velocity_ * (1 - kVelocitySmoothing) + sample * kVelocitySmoothing;
        pendingDrag_ = {};
    } else if (animating_) {
        animationElapsed_ += dt;
        float t = std::min(1.0f, animationElapsed_ / animationDuration_);
        if (t >= 1) animating_ = false;
        moveContainer(animationFrom_ + (animationTo_ - animationFrom_) * t);
    } else if (gliding_) {
        Vec2 target = getContentOffset() + velocity_ * dt;
        velocity_ = velocity_ * std::pow(kGlideFriction, dt * 60);
        // Reaching an edge ends the glide: there is no bounce.
        if (!moveContainer(target) || clamp(target) != target || velocity_.length() < kMinGlideSpeed)
            stopMotion();
    }
    if (!tracking_ && !animating_ && !gliding_) unschedule(kStepKey);
}

bool ScrollView::onStageAndVisible() const {
    if (!isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (tracking_ || !touch || !onStageAndVisible()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    Size view = getViewSize();
    if (!Rect(0, 0, view.width, view.height).containsPoint(local)) return false;
    stoppedMotion_ = isMoving();
    stopMotion();
    tracking_ = true;
    touchId_ = touch->getId();
    touchStart_ = touch->getLocation();
    lastLocal_ = local;
    travel_ = 0;
    pendingDrag_ = {};
    startStepping();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (isFollowing(touch)) follow(*touch);
}

void ScrollView::follow(const Touch& touch) {
    travel_ = std::max(travel_, touch.getLocation().distance(touchStart_));
    Vec2 local = convertToNodeSpace(touch.getLocation());
    Vec2 delta = local - lastLocal_;
    lastLocal_ = local;
    if (direction_ == ScrollDirection::Vertical)
        delta.x = 0;
    else
        delta.y = 0;
    pendingDrag_ += delta;
    moveContainer(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!isFollowing(touch)) return;
    // The end may come from a point the last move did not report.
    follow(*touch);
    tracking_ = false;
    gliding_ = velocity_.length() >= kMinGlideSpeed;
    if (!gliding_) velocity_ = {};
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (isFollowing(touch)) abandonTouch();
}

void ScrollView::abandonTouch() {
    tracking_ = false;
    stopMotion();
}

void ScrollView::onEnter() {
    Node::onEnter();
    Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(listener_.get(), this);
}

void ScrollView::onExit() {
    Director::getInstance()->getEventDispatcher().removeListener(listener_.get());
    // A touch cannot end for a view that has left the stage.
    abandonTouch();
    Node::onExit();
}

namespace {
// Whether everything under `node` that draws is a sprite or a label, which cut their quads to a
// SoftClip themselves (no class of the game draws by itself: its nodes draw through these).
bool cutsItsOwnQuads(const Node* node) {
    for (const Node* child : node->getChildren()) {
        if (dynamic_cast<const ProgressBar*>(child) || dynamic_cast<const ScrollView*>(child) ||
            dynamic_cast<const RenderCanvas*>(child) || dynamic_cast<const GridNode*>(child) ||
            dynamic_cast<const ParticleSystem*>(child))
            return false;
        if (!cutsItsOwnQuads(child)) return false;
    }
    return true;
}
}  // namespace

void ScrollView::visit(Renderer& renderer, const VisitState& parent) {
    if (!clipping_ || !isVisible()) {
        Node::visit(renderer, parent);
        return;
    }
    Size view = getViewSize();
    AffineTransform world = parent.transform * getNodeToParentTransform();
    const Rect bounds = world.applyToRect({0, 0, view.width, view.height});
    // The renderer's clip sends every batch so far at its push and its pop; content that cuts its own
    // quads lets the list batch with the screen around it.
    if (cutsItsOwnQuads(this)) {
        SoftClip::Scope scope(bounds);
        Node::visit(renderer, parent);
        return;
    }
    renderer.pushClip(bounds);
    Node::visit(renderer, parent);
    renderer.popClip();
}

}  // namespace engine
