/*
 * Provides the layer for particles, stars and the sprites that other classes add, such as guiding
 * hands and the camera flash. While it has a child named "drop_view", its listener swallows new
 * touches so that the controls behind it do not react during a drag. The listener lives from
 * onEnter to onExit.
 */
#include "app/layers/EffectLayer.h"

#include <cstdlib>

#include "app/screens/ScreenManager.h"
#include "app/views/SharedNode.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
// Asked before every scene-graph listener and ordinary pop-up; publisher pop-ups come first.
constexpr int kDragGuardPriority = -1000;
}  // namespace

EffectLayer* EffectLayer::getInstance() {
    return sharedNode<EffectLayer>();
}

bool EffectLayer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void EffectLayer::onEnter() {
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch*, Event*) { return getChildByName("drop_view") != nullptr; };
    // Registered with a fixed priority, not by place in the scene graph, so the guard does not
    // depend on what is drawn on top.
    Director::getInstance()->getEventDispatcher().addListenerWithFixedPriority(listener_.get(),
                                                                               kDragGuardPriority, this);
    Node::onEnter();
}

void EffectLayer::onExit() {
    Director::getInstance()->getEventDispatcher().removeListener(listener_.get());
    listener_.reset();
    Node::onExit();
}

void EffectLayer::addParticle(const std::string& file, Vec2 position) {
    ParticleSystem* particles = ParticleSystem::create(file);
    if (!particles) return;
    // World coordinates are used as a child position, so this layer has to stay at the origin,
    // unscaled.
    particles->setPosition(position);
    particles->setScale(ScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    // The system removes itself when it has finished, so callers need no handle to it.
    particles->setAutoRemoveOnFinish(true);
    addChild(particles);
}

void EffectLayer::addParticle(const std::string& file, Node* node) {
    if (!node) return;
    Vec2 world =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    addParticle(file, world);
}

void EffectLayer::addScreenStar() {
    // The stars become children of this node, so removing it ends the shower and takes the
    // remaining stars along. Each call adds another spawner.
    Node* spawner = Node::create();
    addChild(spawner);
    WeakRef<Node> weakSpawner(spawner);
    // One star every 0.1 seconds, each living 0.3 + 0.5 + 0.3 = 1.1 seconds, keeps about 11 on
    // screen.
    spawner->runAction(RepeatForever::create(Sequence::create({CallFunc::create([this, weakSpawner] {
                                                                   if (weakSpawner)
                                                                       addStar(weakSpawner.get());
                                                               }),
                                                               DelayTime::create(0.1)})));
}

void EffectLayer::addStar(Node* spawner) {
    Sprite* star = Sprite::create("xingxing.png");
    if (!star) return;
    spawner->addChild(star);
    star->setScale(0);
    Size win = Director::getInstance()->getWinSize();
    // At least 1, because the remainder by zero below would be undefined.
    int w = std::max(1, int(win.width)), h = std::max(1, int(win.height));
    int r1 = std::rand(), r2 = std::rand();
    star->setPosition(float(r1 % w), float(r2 % h));
    // Ten sizes from 0.0 to 0.9 of the screen scale: a remainder of 7 gives 0.7, and 0 gives a
    // star that is never seen.
    float s = float(std::rand() % 10) / 10.0f * ScreenManager::getInstance()->getScreenBigScale(680, 1024);
    star->runAction(Sequence::create(
        {ScaleTo::create(0.3, s), RotateTo::create(0.5, 20), FadeTo::create(0.3, 0), RemoveSelf::create()}));
}
