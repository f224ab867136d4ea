/*
 * Gives views their life cycle, touch routing, hit tests and pop-up animations. init runs onRun,
 * so the tree is built before onEnter registers the listener that forwards touches to the virtual
 * handlers. The hit tests share one gate, touchablePoint, and differ in what they then test: the
 * node's box, a square around the finger, or the drawn pixels. Views keep the pressed node in the
 * click slot, and getReleasedClickNode checks it against the place where the finger lifts. Pop-ups
 * open and close by scaling their UI node, and the close flag lets only the first close request
 * through.
 */
#include "app/views/BaseView.h"

#include <optional>

#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/core/Touch.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
// Seconds per cooldown step: a cooldown of 20 ticks lasts about one second.
constexpr float kEffectTick = 0.05f;
const char* const kUpdateEffectKey = "BaseView::updateEffect";

// Hidden or transparent nodes take no touch. For one that can, the world point in its parent's
// space, where its bounding box lies.
std::optional<Vec2> touchablePoint(const Node* node, Vec2 world) {
    // Opacity is read from the node alone; of its ancestors only the visible flag counts, so a
    // fully transparent parent does not block a touch.
    if (!node || !node->isVisible() || node->getOpacity() == 0) return std::nullopt;
    if (!ScreenManager::getInstance()->getScreenNodeVisible(node)) return std::nullopt;
    return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}

// Whether the node or a shown descendant draws a picture's pixels at the world point.
bool drawsAt(const Node* node, Vec2 world) {
    // Ends the whole branch: children of a hidden or fully transparent node are not asked.
    if (!node->isVisible() || node->getOpacity() == 0) return false;
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
        // The drawn rectangles lie in the sprite's own space, so the point is converted per
        // sprite, which takes care of scale and rotation.
        Vec2 local = sprite->convertToNodeSpace(world);
        for (const Rect& rect : sprite->getDrawnRects())
            if (rect.containsPoint(local)) return true;
    }
    for (const Node* child : node->getChildren())
        if (drawsAt(child, world)) return true;
    return false;
}
}  // namespace

bool BaseView::init() {
    onRun();
    return true;
}

void BaseView::onRun() {}

void BaseView::updateEffect(float) {
    // Runs on below zero while no sound is played; onPlayEffect only asks whether the value is
    // above zero.
    --effectCooldown;
}

bool BaseView::onTouchBegan(Touch*, Event*) {
    return false;
}
void BaseView::onTouchMoved(Touch*, Event*) {}
void BaseView::onTouchEnded(Touch*, Event*) {}
void BaseView::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

TouchListener* BaseView::createTouchListener() {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // The callbacks hold a plain pointer to the view, so they must not run after it is destroyed.
    // They go through the virtual handlers, so overrides in subclasses are reached.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return listener;
}

void BaseView::onEnter() {
    // Re-entering after a removal without clean-up keeps the listener it already has.
    if (!listener_ || !listener_->isRegistered()) {
        listener_ = createTouchListener();
        Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(listener_.get(),
                                                                                        this);
    }
    // Scheduled on entering and unscheduled on leaving, so the cooldown stands still off stage. A
    // subclass that overrides onEnter or onExit has to call the base version to keep this and the
    // touch listener working.
    schedule([this](float dt) { updateEffect(dt); }, kUpdateEffectKey, kEffectTick);
    Node::onEnter();
}

void BaseView::onExit() {
    unschedule(kUpdateEffectKey);
    Node::onExit();
}

void BaseView::onPlayEffect(const std::string& file, int ticks) {
    // One counter serves every file, so a sound also holds back different sounds. With ticks = 4
    // the next one can play after four updates, about 0.2 s; ticks = 0 holds back nothing.
    if (effectCooldown > 0) return;
    effectCooldown = ticks;
    SoundManager::getInstance()->onPlayEffect(file);
}

Node* BaseView::getYingZi(Node* node) const {
    if (!node || !node->getParent()) return nullptr;
    for (Node* sibling : node->getParent()->getChildren())
        if (sibling->getName() == "yingzi" && sibling->getTag() == node->getTag()) return sibling;
    return nullptr;
}

void BaseView::addGrayLayer() {
    Sprite* gray = Sprite::create("common/hui.png");
    if (!gray) return;
    Size win = Director::getInstance()->getWinSize();
    gray->setName("grayLayer");
    addChild(gray);
    gray->setPosition(win.width / 2, win.height / 2);
    Size size = gray->getContentSize();
    // Width and height are stretched separately to fill the window whatever the picture's
    // proportions; the size test prevents a division by zero.
    if (size.width > 0 && size.height > 0) gray->setScale(win.width / size.width, win.height / size.height);
    gray->setOpacity(0);
    gray->runAction(FadeTo::create(0.5, 255));
}

bool BaseView::getIsClickNode(Node* node, Vec2 point) const {
    std::optional<Vec2> local = touchablePoint(node, point);
    return local && node->getBoundingBox().containsPoint(*local);
}

bool BaseView::getIsClickNodeRect(Node* node, Vec2 point, float size) const {
    std::optional<Vec2> local = touchablePoint(node, point);
    if (!local) return false;
    // The square is laid out in the parent's space, so its side scales with the parent: size 40
    // under a parent shown at 0.5 covers 20 units of the window.
    Rect square(local->x - size / 2, local->y - size / 2, size, size);
    return square.intersectsRect(node->getBoundingBox());
}

bool BaseView::getIsDrawnNode(Node* node, Vec2 point) const {
    // The node's own box is not tested, so a picture of a descendant that sticks out of it still
    // counts.
    return touchablePoint(node, point) && drawsAt(node, point);
}

Node* BaseView::getReleasedClickNode(Touch* touch) const {
    Node* node = getClickNode();
    if (!node || !touch) return nullptr;
    Vec2 at = touch->getLocation();
    if (getIsClickNode(node, at)) return node;
    // A group may have an empty box of its own, so its direct children are tried too; the group
    // itself is returned, which lets callers compare it with the button they know.
    for (Node* child : node->getChildren())
        if (getIsClickNode(child, at)) return node;
    return nullptr;
}

void BaseView::addSUINode(Node* node, int type) {
    if (!node) return;
    addChild(node);
    auto* view = dynamic_cast<BaseView*>(node);
    if (!view || type != ADD_UI_SCALE) return;
    Node* ui = view->getUINode();
    if (!ui) return;
    // The scale is remembered before it is zeroed because the UI node may already be fitted to the
    // window; growing to a fixed 1 would lose that fit.
    float sx = ui->getScaleX(), sy = ui->getScaleY();
    ui->setScale(0);
    ui->runAction(EaseBackOut::create(ScaleTo::create(0.5, sx, sy)));
}

void BaseView::removeSUINode(Node* node, int type, std::function<void()> callback) {
    auto* view = dynamic_cast<BaseView*>(node);
    // A node that is not a BaseView, or one already closing, is left alone, and the callback of
    // such a request does not run.
    if (!view || view->getIsClose()) return;
    view->setIsClose(true);
    if (type == ADD_UI_SCALE) {
        // Without a UI node the whole pop-up shrinks.
        Node* animated = view->getUINode() ? view->getUINode() : view;
        // The callback runs first and may take the pop-up away itself; the weak reference then
        // reads null and the removal step does nothing.
        WeakRef<Node> popup(view);
        auto finish = CallFunc::create([callback] {
            if (callback) callback();
        });
        auto remove = CallFunc::create([popup] {
            if (popup) popup->removeFromParent();
        });
        animated->runAction(Sequence::create({EaseBackIn::create(ScaleTo::create(0.5, 0)), finish, remove}));
    }
    // The backdrop is found by the name addGrayLayer gives it and fades in the same 0.5 s as the
    // shrinking; as a child it goes away with the pop-up.
    if (Node* gray = view->getChildByName("grayLayer")) gray->runAction(FadeTo::create(0.5, 0));
}
