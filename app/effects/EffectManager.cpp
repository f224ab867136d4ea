/*
 * Builds short action sequences and runs them on nodes the caller owns, or on sprites and
 * particles it puts on the EffectLayer. It keeps no state between calls. The methods that animate
 * a caller's node ignore null.
 */
#include "app/effects/EffectManager.h"

#include <cstdlib>
#include <string>

#include "app/layers/EffectLayer.h"
#include "app/sound/SoundManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"

using namespace engine;

EffectManager* EffectManager::getInstance() {
    static EffectManager* manager = new EffectManager();
    return manager;
}

void EffectManager::playToFlatToInit(Node* node, float sx, float sy) {
    if (!node) return;
    node->stopAllActions();
    // The three steps scale to fixed values, not relative ones, so repeated taps cannot make the
    // node drift. For sx = sy = 0.5 the first step is 0.55 wide and 0.35 high.
    node->runAction(
        Sequence::create({ScaleTo::create(0.1, 1.1f * sx, 0.7f * sy),
                          ScaleTo::create(0.1, 0.9f * sx, 1.1f * sy), ScaleTo::create(0.1, sx, sy)}));
}

void EffectManager::playShake(Node* node) {
    if (!node) return;
    // Runs until the node's actions are stopped, for example by playToFlatToInit.
    node->runAction(
        RepeatForever::create(Sequence::create({RotateTo::create(0.5, -15), RotateTo::create(0.5, 15)})));
}

void EffectManager::playBySmallToBig(Node* node) {
    if (!node) return;
    // Read before the node is shrunk to 0, since this is the scale it grows back to.
    float sx = node->getScaleX(), sy = node->getScaleY();
    node->setScale(0);
    node->runAction(EaseBackOut::create(ScaleTo::create(0.5, sx, sy)));
}

void EffectManager::addDressUpPar(Node* node) {
    // Picks 1, 2 or 3, so the files sanhua1.plist to sanhua3.plist must exist.
    int n = std::rand() % 3 + 1;
    EffectLayer::getInstance()->addParticle("sanhua" + std::to_string(n) + ".plist", node);
    SoundManager::getInstance()->onPlayEffect("dress.mp3");
}

void EffectManager::addPrintScreen() {
    SoundManager::getInstance()->onPlayEffect("printscreen/xiangji.mp3");
    Sprite* flash = Sprite::create("printscreen/effect.png");
    if (!flash) return;
    Size win = Director::getInstance()->getWinSize();
    EffectLayer::getInstance()->addChild(flash);
    flash->setPosition(win.width / 2, win.height / 2);
    Size size = flash->getContentSize();
    if (size.width > 0 && size.height > 0) flash->setScale(win.width / size.width, win.height / size.height);
    flash->setOpacity(100);
    // Four fades of 0.05 seconds make a flicker of 0.2 seconds, after which the sprite removes
    // itself.
    flash->runAction(
        Sequence::create({FadeTo::create(0.05, 255), FadeTo::create(0.05, 100), FadeTo::create(0.05, 255),
                          FadeTo::create(0.05, 100), RemoveSelf::create()}));
}
