/*
 * Runs a press-and-release card on top of its parent screen. The press notes which part of the
 * card it landed on, the release has the parent remove the card, and onClosed then passes control
 * back to that screen. A subclass changes the picture through getDocument() and the follow-up
 * through onClosed().
 */
#include "workshop/MakeDollDialogView.h"

#include "app/layers/ButtonLayer.h"
#include "app/views/FreeSpots.h"
#include "app/views/ReaderManager.h"
#include "workshop/MakeDollCaiQieView.h"

using namespace engine;

void MakeDollDialogView::onRun() {
    addGrayLayer();
    if (Node* ui = ReaderManager::getActionNodeFromStudio(getDocument(), ALIGN_BOTTOM_CENTER, SCALE_SMALL,
                                                          true, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
        // On windows where the card would meet the bar's corner buttons, it sits lower.
        if (auto card = windowBounds(ui->getChildByName("duihua")))
            ui->setPositionY(ui->getPositionY() +
                             dropBelow(*card, ButtonLayer::getInstance()->getHudBoxes(), 12));
    }
}

bool MakeDollDialogView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* card = getUINode() ? getUINode()->getChildByName("duihua") : nullptr;
    if (!getIsClose() && card)
        for (Node* part : card->getChildren())
            if (getIsClickNode(part, touch->getLocation())) {
                setClickNode(part);
                break;
            }
    // Nothing under the card can be touched while it is up.
    return true;
}

void MakeDollDialogView::onTouchEnded(Touch* touch, Event*) {
    if (!getReleasedClickNode(touch)) return;
    auto* screen = dynamic_cast<BaseView*>(getParent());
    if (!screen) return;
    // The callback holds both references, so the screen and the card still exist when onClosed
    // runs, even though the card has left the tree by then.
    RefPtr<BaseView> keepScreen(screen);
    RefPtr<MakeDollDialogView> keepCard(this);
    screen->removeSUINode(this, ADD_UI_SCALE,
                          [keepScreen, keepCard] { keepCard->onClosed(keepScreen.get()); });
}

HintAction MakeDollDialogView::getNextAction() {
    Node* card = getUINode() ? getUINode()->getChildByName("duihua") : nullptr;
    return HintAction::tap(card ? card->findDescendantByName("ok") : nullptr);
}

// On a screen of another type the cast gives null and nothing happens.
void MakeDollDialogView::onClosed(BaseView* screen) {
    if (auto* cutting = dynamic_cast<MakeDollCaiQieView*>(screen)) cutting->onStart();
}
