/*
 * Passes each call of the bridge straight to the singleton that owns the matter: the main layer
 * for its height, the sound manager for advert sound, the lock manager for rewarded videos. It
 * keeps no state, so one installed object serves the whole run.
 */
#include "services/AppGameSide.h"

#include "app/layers/MainLayer.h"
#include "app/sound/SoundManager.h"
#include "state/LockManager.h"

void AppGameSide::install() {
    SDKGameSide::install(std::make_unique<AppGameSide>());
}

void AppGameSide::setMainLayerPositionY(float y) {
    MainLayer::getInstance()->setPositionY(y);
}
void AppGameSide::onStopBgSoundAD() {
    SoundManager::getInstance()->onStopBgSoundAD();
}
void AppGameSide::onPlayBgSoundAD() {
    SoundManager::getInstance()->onPlayBgSoundAD();
}
bool AppGameSide::getRewardVideoSuccess() {
    return LockManager::getInstance()->getRewardVideoSuccess();
}
void AppGameSide::setRewardVideoSuccess(bool ready) {
    LockManager::getInstance()->setRewardVideoSuccess(ready);
}
void AppGameSide::onRewardVideoClose(bool watched) {
    LockManager::getInstance()->onRewardVideoClose(watched);
}
