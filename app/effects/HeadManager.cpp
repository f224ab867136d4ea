/*
 * Shows one guiding hand at a time on the EffectLayer, found again by its node name instead of a
 * stored pointer. Each add method clears the old hands and the idle wait, places a new sprite in
 * world coordinates and gives it an endless action. For tapping and dragging hands applyHintKey
 * then decides between showing at once and waiting. The wait runs on idleTimer, a node kept across
 * scenes, and ends by revealing whichever hand still exists.
 */
#include "app/effects/HeadManager.h"

#include "app/layers/EffectLayer.h"
#include "app/screens/ScreenManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/Scene.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
constexpr int kHandZ = 101;
constexpr double kIdleSeconds = 5.0;
// The dragging hand's opacity while it waits to reappear at the start of its next slide.
constexpr uint8_t kIdleMarker = 1;

float smallScale() {
    return ScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

Vec2 toWorld(Node* node, Vec2 inParent) {
    // A node's position is relative to its parent, so the parent does the conversion; a node
    // without a parent is taken to be in world space already.
    return node->getParent() ? node->getParent()->convertToWorldSpace(inParent) : inParent;
}

// Finds a point on the node in its parent's coordinates, allowing for anchor and scale but not
// rotation. With x 300, anchor 0.5, width 100 and scale 2, the left edge is 300 - 100 = 200 and
// the right edge 400. An unknown position gives the anchor point.
Vec2 pointOn(Node* node, int position) {
    Vec2 p = node->getPosition(), a = node->getAnchorPoint();
    Size s = node->getContentSize();
    float kx = node->getScaleX(), ky = node->getScaleY();
    switch (position) {
        case HEAD_POSITION_LEFT_BOTTOM:
            return {p.x - a.x * s.width * kx, p.y - a.y * s.height * ky};
        case HEAD_POSITION_RIGHT_CENTER:
            return {p.x + (1 - a.x) * s.width * kx, p.y + (0.5f - a.y) * s.height * ky};
        case HEAD_POSITION_CENTER:
            return {p.x + (0.5f - a.x) * s.width * kx, p.y + (0.5f - a.y) * s.height * ky};
        default:
            return p;
    }
}

Node* hand(const char* name) {
    return EffectLayer::getInstance()->getChildByName(name);
}
}  // namespace

HeadManager* HeadManager::getInstance() {
    static HeadManager* manager = new HeadManager();
    return manager;
}

void HeadManager::stopIdleTimer() {
    if (idleTimer) idleTimer->stopAllActions();
}

void HeadManager::clearHands() {
    stopIdleTimer();
    removeClickHead();
    removeMoveHead(MOVEHEAD_REMOVE);
    removeGuideHead();
}

void HeadManager::applyHintKey(Node* handNode, const std::string& key) {
    if (key.empty()) return;
    // Only the latest key is remembered. Asking for A, A shows the hand and then holds it back,
    // while A, B, A shows it at once each time. An empty key shows at once and leaves lastKey
    // alone.
    if (key == lastKey) {
        handNode->setVisible(false);
        addToolTime();
    } else {
        lastKey = key;
    }
}

// Old hands are cleared even when node is null, so a null node just removes the hint.
void HeadManager::addClickHead(Node* node, int position, const std::string& key) {
    clearHands();
    if (!node) return;
    Sprite* head = Sprite::create("head_click1.png");
    if (!head) return;
    head->setName("click_head");
    EffectLayer::getInstance()->addChild(head, kHandZ);
    head->setScale(smallScale());
    head->setAnchorPoint({0.25f, 0.7f});
    head->setPosition(toWorld(node, pointOn(node, position)));
    head->runAction(RepeatForever::create(
        Animate::create(std::vector<std::string>{"head_click1.png", "head_click2.png"}, 0.3f)));
    applyHintKey(head, key);
}

void HeadManager::removeClickHead() {
    EffectLayer::getInstance()->removeChildByName("click_head");
}

void HeadManager::addGuideHead(Node* node, int move) {
    clearHands();
    if (!node) return;
    Sprite* head = Sprite::create("head_guide.png");
    if (!head) return;
    head->setName("guide_head");
    EffectLayer::getInstance()->addChild(head, kHandZ);
    head->setScale(0.8f * smallScale());
    // The hand points at the node's own position, that is its anchor point, whatever its size.
    Vec2 target = toWorld(node, node->getPosition());
    head->setPosition(target);
    head->setAnchorPoint({0.5f, 0.0f});
    float angle = 0;
    Vec2 offset;
    switch (move) {
        case HEAD_MOVE_FROM_RIGHT_BOTTOM:
            angle = 135;
            offset = {50, -50};
            break;
        case HEAD_MOVE_FROM_RIGHT_TOP:
            angle = 45;
            offset = {50, 50};
            break;
        case HEAD_MOVE_FROM_LEFT_BOTTOM:
            angle = -135;
            offset = {-50, -50};
            break;
        default:
            return;  // stands still on the target
    }
    head->setRotation(angle);
    // Each round jumps to the offset point and slides in for 0.8 seconds. From the right bottom, a
    // target at (300, 400) is approached from (350, 350). The offset is not scaled with the
    // screen.
    head->runAction(RepeatForever::create(
        Sequence::create({Place::create(target + offset), MoveTo::create(0.8, target)})));
}

void HeadManager::removeGuideHead() {
    EffectLayer::getInstance()->removeChildByName("guide_head");
}

void HeadManager::addMoveHead(Node* node, Vec2 target, const std::string& key) {
    // Returns before clearHands, so unlike the other add methods a null node leaves the present
    // hands in place.
    if (!node) return;
    addMoveHead(toWorld(node, node->getPosition()), target, key);
}

void HeadManager::addMoveHead(Vec2 from, Vec2 to, const std::string& key) {
    clearHands();
    Sprite* head = Sprite::create("head_move.png");
    if (!head) return;
    head->setName("move_head");
    head->setAnchorPoint({0.0f, 1.0f});
    head->setScale(smallScale());
    head->setPosition(from);
    // Weak, because the action runs on the hand itself and a strong reference would let the hand
    // keep itself alive.
    WeakRef<Node> weakHead(head);
    auto reappear = CallFunc::create([weakHead] {
        if (weakHead && weakHead->getOpacity() == kIdleMarker) {
            weakHead->setOpacity(255);
            weakHead->setVisible(true);
        }
    });
    // The check comes after the jump back to the start, so a held-back hand never appears in
    // mid-slide. A slide lasts 3 seconds, so a wait that ends at 5 seconds shows the hand at about
    // 6.
    head->runAction(RepeatForever::create(Sequence::create(
        {EaseExponentialOut::create(MoveTo::create(3.0, to)), Place::create(from), reappear})));
    EffectLayer::getInstance()->addChild(head, kHandZ);
    applyHintKey(head, key);
}

void HeadManager::removeMoveHead(int style) {
    if (style != MOVEHEAD_REMOVE) return;
    EffectLayer::getInstance()->removeChildByName("move_head");
    // The idle timer exists only after the first wait was started.
    stopIdleTimer();
}

void HeadManager::addToolTime() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!idleTimer) idleTimer = Node::create();
    // The timer follows the running scene, and is moved before the new wait starts on it.
    if (idleTimer->getParent() != scene && scene) {
        idleTimer->removeFromParent();
        scene->addChild(idleTimer.get());
    }
    idleTimer->stopAllActions();
    // The hands are looked up when the wait ends, so one removed meanwhile is skipped. The
    // dragging hand only gets the marker opacity here; its own action makes it visible. The
    // tapping hand is shown directly.
    idleTimer->runAction(Sequence::create({DelayTime::create(kIdleSeconds), CallFunc::create([] {
                                               if (Node* move = hand("move_head"))
                                                   move->setOpacity(kIdleMarker);
                                               if (Node* click = hand("click_head")) click->setVisible(true);
                                           })}));
}
