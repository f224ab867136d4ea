/*
 * Sizes the pop-up layer to the window and ties a banner-hiding pop-up to the banner state noted
 * when it opened.
 */
#include "app/layers/UiLayer.h"

#include "app/views/SharedNode.h"
#include "engine/core/Director.h"
#include "services/SDKManager.h"
#include "state/DataManager.h"

UiLayer* UiLayer::getInstance() {
    return sharedNode<UiLayer>();
}

void UiLayer::onRun() {
    setContentSize(engine::Director::getInstance()->getWinSize());
}

void UiLayer::addHideBannerUI(engine::Node* node) {
    if (!node) return;
    addChild(node);
    // Read before hiding, so the flag describes the banner as the pop-up found it.
    bannerWasVisible = DataManager::getInstance()->getBannerVisible();
    if (bannerWasVisible) SDKManager::hideBanner();
}

void UiLayer::removeHideBannerUI(engine::Node* node) {
    if (node) node->removeFromParent();
    if (bannerWasVisible) SDKManager::showBanner();
}
