/*
 * Brings the game up in a fixed order: search paths first, so that later look-ups by bare file
 * name can succeed, then the running scene, the lock state and the local progress, and after that
 * the service requests and the layers, added from the background up to the effects. The idle hand
 * gets the effect layer as its host once that layer is in the scene. If the host has adverts, a
 * hidden backdrop sized from the banner height joins the same scene.
 */
#include "app/GameMain.h"

#include "app/layers/BgLayer.h"
#include "app/layers/ButtonLayer.h"
#include "app/effects/IdleHint.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/layers/UiLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"
#include "services/KQAppManager.h"
#include "services/KQCheckManager.h"
#include "services/ParentalGate.h"
#include "services/SDKManager.h"
#include "services/crosspromo/ParentalGateView.h"
#include "state/LocalManager.h"
#include "state/LockManager.h"

using namespace engine;

namespace {
// The strip under the host's banner: "ad.png" with a stretched "hei.png" behind it.
void addBannerBackdrop(Scene* scene) {
    Size win = Director::getInstance()->getWinSize();
    float h = float(SDKManager::getBannerHeight());
    Sprite* backdrop = Sprite::create("ad.png");
    if (!backdrop) return;
    backdrop->setAnchorPoint({0.5f, 1.0f});
    // Anchored at its top centre, so the picture's top edge lies at the banner's height and the
    // rest hangs below it.
    backdrop->setPosition(win.width * 0.5f, h);
    backdrop->setName("banner_bg");
    scene->addChild(backdrop);
    backdrop->setVisible(false);
    if (Sprite* strip = Sprite::create("hei.png")) {
        backdrop->addChild(strip, -1);
        strip->setAnchorPoint({0.5f, 1.0f});
        Size parent = backdrop->getContentSize(), own = strip->getContentSize();
        strip->setPosition(parent.width * 0.5f, parent.height);
        // Stretches the strip to the window's width and the banner's height: a 50 x 20 picture in
        // a 1000-wide window with a 100-high banner is scaled by 20 and 5. The size check avoids
        // dividing by zero.
        if (own.width > 0 && own.height > 0) strip->setScale(win.width / own.width, h / own.height);
    }
}
}  // namespace

void GameMain::onRun() {
    auto& resources = Resources::instance();
    for (const char* folder : {"common", "sound", "particle"})
        resources.addSearchPath(folder);

    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Before anything asks for an advert or builds a lock badge.
    SDKManager::askAdverts();
    LockManager::getInstance()->onInitLock();
    LocalManager::getInstance()->onReadLocal();
    scene->addChild(BgLayer::getInstance());
    // Both replies come back during later frames; start-up does not wait for them.
    ParentalGateView::onStartRun();
    ParentalGate::setAsker(&ParentalGateView::ask);
    KQAppManager::getInstance()->onLoadAppHttp();
    KQCheckManager::getInstance()->onCheckHttp();
    scene->addChild(MainLayer::getInstance());
    scene->addChild(ButtonLayer::getInstance());
    scene->addChild(UiLayer::getInstance());
    scene->addChild(EffectLayer::getInstance());
    IdleHint::getInstance()->watch(EffectLayer::getInstance());
    if (SDKManager::hasAdverts()) addBannerBackdrop(scene);
}
