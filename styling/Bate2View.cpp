/*
 * Runs the scene in which the toy is dragged into the girl's arms. The loose toy starts hidden and
 * flies in after a pause, while the place for the chosen doll waits almost transparent. A drag
 * moves a copy of the toy; when the copy reaches the girl, the place turns opaque and both copy
 * and toy vanish. The release finds the copy hidden and brings the next button. Progress is kept
 * in the nodes' opacity and visibility, not in a member.
 */
#include "styling/Bate2View.h"

#include <string>

#include "app/effects/EffectManager.h"
#include "app/effects/HeadManager.h"
#include "app/layers/ButtonLayer.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "state/DataManager.h"
#include "styling/ToyPicture.h"

using namespace engine;

void Bate2View::onRun() {
    if (Node* background =
            ReaderManager::getNodeFromStudio("3_2_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui = ReaderManager::getNodeFromStudio("3_2.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    if (Node* toy = getWaWa()) {
        toy->setVisible(false);
        addToyPicture(this, toy);
    }
    // Every place is hidden first, so that just the one for the chosen doll is shown below.
    for (int kind = 1; kind <= 4; ++kind)
        if (Node* place = getLookNode("girl", "wawa" + std::to_string(kind))) place->setVisible(false);
    if (Node* place = getPlace()) {
        addToyPicture(this, place);
        place->setVisible(true);
        // Visible but nearly transparent: the hint and the drag both read an opacity below 2 as
        // still empty.
        place->setOpacity(1);
    }
    ButtonLayer::getInstance()->setNextVisible(false);
    runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([this] { addWaWaAction(); })}));
}

Node* Bate2View::getWaWa() const {
    return getUINode() ? getUINode()->getChildByName("wawa") : nullptr;
}

Node* Bate2View::getPlace() const {
    return getLookNode("girl", "wawa" + std::to_string(DataManager::getInstance()->getSelectDoll()));
}

void Bate2View::addWaWaAction() {
    Node* toy = getWaWa();
    if (!toy) return;
    SoundManager::getInstance()->onPlayEffect("daojuchuxian.mp3");
    Vec2 home = toy->getPosition();
    // The start is the home position mirrored about x = 0: a toy at home on (300, 200) flies in
    // from (-300, 200).
    toy->setPosition(-home.x, home.y);
    toy->setVisible(true);
    toy->runAction(Sequence::create({EaseBackOut::create(MoveTo::create(1.0, home)), CallFunc::create([toy] {
                                         EffectManager::getInstance()->playShake(toy);
                                     })}));
}

void Bate2View::addKaiXinAction() {
    runAction(Sequence::create(
        {DelayTime::create(2), CallFunc::create([] { ButtonLayer::getInstance()->setNextVisible(true); })}));
}

HintAction Bate2View::getNextAction() {
    Node* toy = getWaWa();
    Node* place = getPlace();
    // There is no hint before the toy has appeared, nor after the hand-over, when the place is at
    // 255 and the toy at 0.
    if (!toy || !place || place->getOpacity() >= 2 || !toy->isVisible() || toy->getOpacity() != 255) return {};
    return HintAction::drag(toy, place);
}

bool Bate2View::onTouchBegan(Touch* touch, Event*) {
    Node* toy = getWaWa();
    if (!toy || !getIsClickNode(toy, touch->getLocation())) return false;
    if (Node* place = getPlace()) HeadManager::getInstance()->addGuideHead(place, HEAD_MOVE_FROM_RIGHT_TOP);
    setDropNode(toy);
    onDropBegin(touch, "", false, 0, 1.2f, false);
    return true;
}

void Bate2View::onTouchMoved(Touch* touch, Event*) {
    Node* copy = getDropingView();
    Node* toy = getDropNode();
    // The hand-over hides the copy, so later moves of the same drag stop here and its effects do
    // not run again.
    if (!copy || !copy->isVisible() || toy != getWaWa()) return;
    Node* place = getPlace();
    // The toy is handed over as soon as its lower left reaches her, wherever she is drawn (arms, dress,
    // hair), not at release.
    Node* girl = getUINode() ? getUINode()->findDescendantByName("girl") : nullptr;
    Vec2 tip = getDropTip(touch, -0.3f, 0.3f);
    if (place && place->getOpacity() < 2 && (getIsDrawnNode(girl, tip) || getIsClickNode(place, tip))) {
        HeadManager::getInstance()->removeGuideHead();
        copy->setVisible(false);
        toy->setOpacity(0);
        place->setOpacity(255);
        EffectManager::getInstance()->addDressUpPar(place);
        EffectManager::getInstance()->playToFlatToInit(place, 0.5f, 0.5f);
    }
    onDropMove(touch);
}

void Bate2View::onTouchEnded(Touch* touch, Event*) {
    Node* copy = getDropingView();
    if (!copy || getDropNode() != getWaWa()) return;
    HeadManager::getInstance()->removeGuideHead();
    // The hand-over in onTouchMoved hides the copy, so a hidden copy means she holds the toy. This
    // is read before onDropEnd finishes the drag.
    if (!copy->isVisible()) addKaiXinAction();
    onDropEnd(touch);
}
