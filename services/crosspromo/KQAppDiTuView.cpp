/*
 * Shows a shaking badge whose slots are refilled with randomly chosen apps every five seconds, and
 * passes a click on it to KQAppManager. onRun starts the cycle, and addAction keeps it going by
 * scheduling itself. A click is taken on the whole "app" node, but the app it opens is the one in
 * the first slot.
 */
#include "services/crosspromo/KQAppDiTuView.h"

#include "app/effects/EffectManager.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "services/KQAppManager.h"

using namespace engine;

void KQAppDiTuView::onRun() {
    // Without the tree neither the refills nor the shake start.
    if (!addUINode("kqad/kqad_shuping/kqad_app_ditu.csb", ALIGN_LEFT_BOTTOM, SCALE_NONE)) return;
    addAction();
    EffectManager::getInstance()->playShake(app());
}

Node* KQAppDiTuView::app() const {
    return getUINode() ? getUINode()->getChildByName("app") : nullptr;
}

Node* KQAppDiTuView::firstSlot() const {
    Node* container = app();
    return container && !container->getChildren().empty() ? container->getChildren().front() : nullptr;
}

void KQAppDiTuView::addAction() {
    addApp(app(), true, 0);
    // The action belongs to this view, so the cycle cannot outlive it.
    runAction(Sequence::create({DelayTime::create(5), CallFunc::create([this] { addAction(); })}));
}

bool KQAppDiTuView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* slot = firstSlot();
    // addApp hides the slots while there is no app to show, so a press is then refused.
    if (!slot || !slot->isVisible() || !getIsClickNode(app(), touch->getLocation())) return false;
    setClickNode(app());
    return true;
}

void KQAppDiTuView::onTouchEnded(Touch* touch, Event*) {
    Node* clicked = getReleasedClickNode(touch);
    if (!clicked) return;
    SoundManager::getInstance()->playClickToolDouDou();
    // The id is read at release, from the tag addApp set.
    if (clicked == app() && firstSlot()) KQAppManager::getInstance()->clickApp(firstSlot()->getTag());
}
