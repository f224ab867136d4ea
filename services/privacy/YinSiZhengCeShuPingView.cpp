#include "services/privacy/YinSiZhengCeShuPingView.h"

#include "app/sound/SoundManager.h"
#include "services/ParentalGate.h"
#include "services/SDKManager.h"

void YinSiZhengCeShuPingView::onClickPicture() {
    SoundManager::getInstance()->onPlayEffect("doudou.mp3");
    // The page opens outside the game, in the browser.
    ParentalGate::guard([] { SDKManager::onYinSiZhengCe(); });
}
