/*
 * Shows a board with an ok button and removes itself when a press that began on the button is
 * released as a click.
 */
#include "state/locks/VideoFailView.h"

#include "app/views/ReaderManager.h"

using namespace engine;

void VideoFailView::onRun() {
    addGrayLayer();
    if (Node* ui = ReaderManager::getNodeFromStudio("ministore/videofail.csb", ALIGN_CENTER, SCALE_SMALL, 680,
                                                    1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

bool VideoFailView::onTouchBegan(Touch* touch, Event*) {
    // Drops the node of an earlier press, so a touch beside the button cannot close the pop-up.
    setClickNode(nullptr);
    Node* ui = getUINode();
    Node* ok = ui ? ui->getChildByName("ok") : nullptr;
    if (getIsClickNode(ok, touch->getLocation())) setClickNode(ok);
    return true;  // modal
}

void VideoFailView::onTouchEnded(Touch* touch, Event*) {
    if (getReleasedClickNode(touch)) removeFromParent();
}
