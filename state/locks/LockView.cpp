/*
 * Names the badge so that LockManager can remove it, and renews its picture by replacing the child
 * named "lock".
 */
#include "state/locks/LockView.h"

#include "engine/ui/Sprite.h"

bool LockView::init() {
    setName("lock_ad_buy");
    return BaseView::init();
}

void LockView::addLockPng() {
    if (engine::Sprite* lock = engine::Sprite::create("lock_ad.png")) {
        lock->setName("lock");
        addChild(lock);
    }
}

void LockView::changeLockPng() {
    removeChildByName("lock");
    addLockPng();
}
