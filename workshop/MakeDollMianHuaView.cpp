#include "workshop/MakeDollMianHuaView.h"

#include "app/layers/ButtonLayer.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "workshop/CottonDrop.h"

using namespace engine;

void MakeDollMianHuaView::onRun() {
    if (Node* background = ReaderManager::getNodeFromStudio("1_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui =
            ReaderManager::getNodeFromStudio("1_zhaimianhua.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    ButtonLayer::getInstance()->setNextVisible(false);
    addComeAction();
}

Node* MakeDollMianHuaView::getPlant() const {
    return getUINode() ? getUINode()->getChildByName("mianhua") : nullptr;
}

Node* MakeDollMianHuaView::getBasin() const {
    return getUINode() ? getUINode()->getChildByName("panzi") : nullptr;
}

void MakeDollMianHuaView::addComeAction() {
    Node* plant = getPlant();
    if (!plant) return;
    plant->setPositionX(-680);
    for (Node* child : plant->getChildren()) {
        child->setVisible(true);
        child->setOpacity(255);
    }
    plant->runAction(EaseBackOut::create(MoveTo::create(1, {0, 0})));
}

void MakeDollMianHuaView::addExitAction() {
    Node* plant = getPlant();
    if (!plant) return;
    plant->runAction(Sequence::create({EaseBackIn::create(MoveTo::create(1, {-680, plant->getPositionY()})),
                                       CallFunc::create([this] { addComeAction(); })}));
}

void MakeDollMianHuaView::addMianHua(Node* copy) {
    Node* basin = getBasin();
    if (!basin) return;
    Size size = basin->getContentSize();
    cotton::addHop(
        copy, basin,
        {size.width / 2 + cotton::randomIn(-100, 100), size.height / 2 + cotton::randomIn(-100, 100)});
}

HintAction MakeDollMianHuaView::getNextAction() {
    Node* plant = getPlant();
    // Not while the plant comes or goes.
    if (!plant || plant->getNumberOfRunningActions() > 0) return {};
    for (Node* boll : plant->getChildren())
        if (boll->getName() == "mianhua" && boll->isVisible() && boll->getOpacity() == 255)
            return HintAction::drag(boll, getBasin());
    return {};
}

bool MakeDollMianHuaView::onTouchBegan(Touch* touch, Event*) {
    Node* plant = getPlant();
    if (!plant || getDropingView()) return false;
    for (Node* boll : plant->getChildren())
        if (boll->getName() == "mianhua" && getIsClickNode(boll, touch->getLocation())) {
            cotton::beginDrag(this, touch, boll);
            return true;
        }
    return false;
}

void MakeDollMianHuaView::onTouchMoved(Touch* touch, Event*) {
    if (cotton::tipOn(this, touch, getBasin())) {
        addMianHua(getDropingView());
        cotton::deliver(this);
    }
    onDropMove(touch);
}

void MakeDollMianHuaView::onTouchEnded(Touch* touch, Event*) {
    if (!getDropNode()) return;
    onDropEnd(touch);
    if (!cotton::noneOpaque(getPlant(), "mianhua")) return;
    if (plantCount > 1) {
        ButtonLayer::getInstance()->setNextVisible(true);
        return;
    }
    ++plantCount;
    addExitAction();
}
