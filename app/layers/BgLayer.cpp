/*
 * Provides a window-sized node with a key listener tied to its place in the scene graph. Releasing
 * the back key adds the exit view to the running scene under the name "tuichu", and finding that
 * name stops a second view from being stacked on the first.
 */
#include "app/layers/BgLayer.h"

#include "app/views/SharedNode.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "services/crosspromo/KQAppTuiChuView.h"

using namespace engine;

BgLayer* BgLayer::getInstance() {
    return sharedNode<BgLayer>();
}

bool BgLayer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void BgLayer::onEnter() {
    // The layer may enter again while its listener is still registered; a second one would handle
    // each key release twice.
    if (!listener_ || !listener_->isRegistered()) {
        listener_ = KeyboardListener::create();
        listener_->onKeyReleased = [this](int key, Event*) { onKeyReleased(key); };
        Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(listener_.get(),
                                                                                        this);
    }
    Node::onEnter();
}

void BgLayer::onKeyReleased(int key) {
    if (key != kKeyBack) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByName("tuichu")) return;
    // On the scene itself, so it opens above the curtain too.
    if (KQAppTuiChuView* exitView = KQAppTuiChuView::create()) {
        exitView->setName("tuichu");
        scene->addChild(exitView);
    }
}
