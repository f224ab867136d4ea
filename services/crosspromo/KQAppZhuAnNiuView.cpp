/*
 * Shows the button alone, reusing the twinkle and node lookup of the home strip but not its app
 * column or wiggle. Only touches on the button are claimed, so a release always opens the list.
 */
#include "services/crosspromo/KQAppZhuAnNiuView.h"

#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/ui/Sprite.h"
#include "services/KQAppManager.h"

using namespace engine;

void KQAppZhuAnNiuView::onRun() {
    if (!addUINode("kqad/kqad_shuping/kqad_app_zhuanniu.csb", ALIGN_NONE, SCALE_SMALL)) return;
    addGunDongAction();
    changeLanguage();
}

// Looks the button up afresh, so it can be called again whenever the language changes.
void KQAppZhuAnNiuView::changeLanguage() {
    setWordsPicture(findNode("app_btn"), "kqad/kqad_shuping/app_home");
}

bool KQAppZhuAnNiuView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* button = findNode("app_btn");
    if (!getIsClickNode(button, touch->getLocation())) return false;
    setClickNode(button);
    return true;
}

void KQAppZhuAnNiuView::onTouchEnded(Touch*, Event*) {
    if (!getClickNode()) return;
    SoundManager::getInstance()->playClickToolDouDou();
    openAppView();
}
