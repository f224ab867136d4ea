/*
 * Replaces the current screen and computes the scales that bring a design to the window. A change
 * first finishes with the old screen (banner hidden, look saved), then records the new id, and
 * either rebuilds at once or lets an action sequence on the curtain clear the layers, purge the
 * caches, build the view and dissolve. currentScene links these steps: loadingCallBack reads it
 * when it runs, not when the change was requested. The views belong to the layers; the manager
 * itself keeps only the id.
 */
#include "app/screens/ScreenManager.h"

#include <algorithm>

#include "app/effects/HeadManager.h"
#include "app/layers/BgLayer.h"
#include "app/layers/ButtonLayer.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/LoadingView.h"
#include "app/screens/ScreenTable.h"
#include "app/sound/SoundManager.h"
#include "app/views/BaseView.h"
#include "app/views/SUIManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "services/KQAppManager.h"
#include "services/SDKManager.h"
#include "services/language/LanguageManager.h"
#include "state/DataManager.h"

using namespace engine;

ScreenManager* ScreenManager::getInstance() {
    static ScreenManager* manager = new ScreenManager();
    return manager;
}

// ---- metrics ----

float ScreenManager::getScreenBigScale(float w, float h) const {
    // The larger ratio covers the window and may crop. For a 680 × 1024 design on a 1360 × 1536
    // window the ratios are 2 and 1.5: this gives 2, and the design is then 2048 high.
    Size win = Director::getInstance()->getWinSize();
    return std::max(win.width / w, win.height / h);
}

// The smaller ratio shows the whole design and may leave margins: with ratios 2 and 1.5 it gives
// 1.5, so 680 becomes 1020 of the 1360 available.
float ScreenManager::getScreenSmallScale(float w, float h) const {
    Size win = Director::getInstance()->getWinSize();
    return std::min(win.width / w, win.height / h);
}

float ScreenManager::getScreenFullScaleX(float w) const {
    return Director::getInstance()->getWinSize().width / w;
}

float ScreenManager::getScreenFullScaleY(float h) const {
    return Director::getInstance()->getWinSize().height / h;
}

float ScreenManager::getScreenNodeScaleX(const Node* node) const {
    // Starts at the neutral factor, so a null node gives 1. A node scaled 0.5 under a parent
    // scaled 1.5 gives 0.75.
    float s = 1;
    for (; node; node = node->getParent())
        s *= node->getScaleX();
    return s;
}

float ScreenManager::getScreenNodeScaleY(const Node* node) const {
    float s = 1;
    for (; node; node = node->getParent())
        s *= node->getScaleY();
    return s;
}

bool ScreenManager::getScreenNodeVisible(const Node* node) const {
    // Null counts as not visible, whereas a node without a parent passes because there is no
    // ancestor to hide it.
    if (!node) return false;
    for (const Node* p = node->getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

// ---- switching ----

void ScreenManager::changeScene(int scene, bool withCurtain) {
    SDKManager::hideBanner();
    SUIManager::getInstance()->setSUIView_index(0);
    KQAppManager::getInstance()->onScreenChanged();
    // The screen being left carries its look into the play state (the make-up face, the dressed toy).
    if (auto* leaving = dynamic_cast<BaseView*>(MainLayer::getInstance()->getUINode())) leaving->onSaveLook();
    // Set after onSaveLook, so a view that reads the id while saving still finds its own.
    currentScene = scene;
    ButtonLayer::getInstance()->setNextVisible(false);
    // Also ends a curtain that is still running, so two changes never build two screens.
    EffectLayer::getInstance()->removeAllChildren();

    // Without a curtain the old view is gone and the new one built before this call returns.
    // Pop-ups and playing effects are not touched here; only clearForCurtain ends those.
    if (!withCurtain) {
        MainLayer::getInstance()->removeAllChildren();
        BgLayer::getInstance()->removeAllChildren();
        loadingCallBack();
        return;
    }

    LoadingView* curtain = LoadingView::create();
    EffectLayer::getInstance()->addChild(curtain, 200);
    WeakRef<LoadingView> weakCurtain(curtain);
    // Counted from the start, the layers are cleared at 0.3 s, the caches purged at 0.8 s, the
    // view built at 1.3 s and the curtain dissolved from 1.5 s. The purge must lie between
    // clearing and building: the old view has then left the layers, and the new one has not loaded
    // its pictures yet.
    curtain->runAction(Sequence::create({
        DelayTime::create(0.3),
        CallFunc::create([this] { clearForCurtain(); }),
        DelayTime::create(0.5),
        CallFunc::create([] { Director::getInstance()->purgeCachedData(); }),
        DelayTime::create(0.5),
        CallFunc::create([this] { loadingCallBack(); }),
        DelayTime::create(0.2),
        CallFunc::create([weakCurtain] {
            if (weakCurtain) weakCurtain->onClear();
        }),
    }));
}

void ScreenManager::clearForCurtain() {
    MainLayer::getInstance()->removeAllChildren();
    BgLayer::getInstance()->removeAllChildren();
    UiLayer::getInstance()->removeAllChildren();
    SoundManager::getInstance()->onStopAllEffect();
    HeadManager::getInstance()->removeClickHead();
    HeadManager::getInstance()->removeMoveHead(1);
    auto* language = LanguageManager::getInstance();
    // The flag is reset on handling, so the list is cleared once per language change and not at
    // every screen change.
    if (language->getIsXiuGai()) {
        // The cross-promotion list and pictures follow the language the player picked.
        language->setIsXiuGai(false);
        KQAppManager::getInstance()->clearAppList();
        KQAppManager::getInstance()->setCountry(
            language->getCurrentLanguage() == LANGUAGE_ZHONGWEN ? "zh-CN" : "en-US");
        if (KQAppZhuAnNiuView* button = ButtonLayer::getInstance()->getZhuAnNiuView())
            button->changeLanguage();
    }
}

void ScreenManager::loadingCallBack() {
    ButtonLayer::getInstance()->changeScene();
    SoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
    // Ids 1 to 16 except 3 have a screen. For 0, 3 or 17 the button layer and the music are still
    // brought up to date, but no banner, ad or view follows.
    bool hasScreen =
        currentScene >= SCENE_LOGO && currentScene <= SCENE_SHOW && currentScene != SCENE_NO_SCREEN;
    if (!hasScreen) return;
    if (currentScene != SCENE_LOGO) SDKManager::showBanner();
    switch (currentScene) {
        case SCENE_HOME:
            // Despite its name the flag is true once home has been shown: the first arrival finds
            // false and skips the interstitial, then sets it for later arrivals.
            if (DataManager::getInstance()->getFirstHome()) SDKManager::showCBInterstial();
            DataManager::getInstance()->setFirstHome(true);
            EffectLayer::getInstance()->addScreenStar();
            break;
        case SCENE_MAKEDOLL_SELECT:
        case SCENE_DRESSUP:
            SDKManager::showCBInterstial();
            break;
        case SCENE_DOLL_DRESSUP:
        case SCENE_BATE:
        case SCENE_MAKEUP:
            SDKManager::showAmobInterstial();
            break;
        default:
            break;
    }
    // An id without a registered factory yields null, which addUINode ignores, so the main layer
    // stays empty.
    MainLayer::getInstance()->addUINode(ScreenTable::getInstance()->create(currentScene));
}
