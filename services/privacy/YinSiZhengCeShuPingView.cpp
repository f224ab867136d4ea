/*
 * Plays a sound effect, then hands the tap to SDKManager.
 */
#include "services/privacy/YinSiZhengCeShuPingView.h"

#include "app/sound/SoundManager.h"
#include "services/SDKManager.h"

void YinSiZhengCeShuPingView::onClickPicture() {
    SoundManager::getInstance()->onPlayEffect("doudou.mp3");
    SDKManager::onYinSiZhengCe();
}
