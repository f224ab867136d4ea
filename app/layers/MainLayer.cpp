/*
 * Keeps a window-sized layer where the current view is a child and also a weak slot that goes null
 * with it.
 */
#include "app/layers/MainLayer.h"

#include "app/views/SharedNode.h"
#include "engine/core/Director.h"

MainLayer* MainLayer::getInstance() {
    return sharedNode<MainLayer>();
}

bool MainLayer::init() {
    setContentSize(engine::Director::getInstance()->getWinSize());
    return true;
}

void MainLayer::addUINode(engine::Node* node) {
    if (!node) return;
    addChild(node);
    setUINode(node);
}
