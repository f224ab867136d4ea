/*
 * Uses one plant node for all three rounds. addComeAction brings it in full, the drag handlers
 * move its bolls to the basin one at a time, and the release that leaves no opaque boll ends the
 * round. Then addExitAction slides the plant out and calls addComeAction again, or, in the last
 * round, the next button shows.
 */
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
    // The same node returns each round, so its bolls must be opaque again: onTouchEnded takes a
    // plant without an opaque boll as emptied.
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

Vec2 MakeDollMianHuaView::heapPlace(int k) {
    // The mouth of "wj_1/mianhua/lanzi.png" (300 × 220): centre (150, 152) of its space, y up; the
    // first row sits low enough that the front rim hides the bolls' bottoms.
    constexpr float centreX = 150, firstRowY = 146, rowStep = 19, spacing = 48;
    int row = 0, inRow = 5;
    // Boll 7 skips the row of five and becomes number 2 in the row of four: x = 150 + (2 - 1.5) *
    // 48 = 174, y = 146 + 19 = 165. Stopping at a row of one keeps the loop finite for large k.
    while (k >= inRow && inRow > 1) {
        k -= inRow;
        ++row;
        --inRow;
    }
    if (k >= inRow) k = 0;  // past fifteen: the top of the heap
    float x = centreX + (k - (inRow - 1) / 2.0f) * spacing;
    return {x, firstRowY + row * rowStep};
}

void MakeDollMianHuaView::addMianHua(Node* copy) {
    Node* basin = getBasin();
    if (!basin) return;
    // The basin's child count is the number of the next place, so any unrelated child added to the
    // basin would shift the heap.
    if (Node* boll = cotton::addHop(copy, basin, heapPlace(int(basin->getChildrenCount()))))
        boll->setScale(heapScale);
}

bool MakeDollMianHuaView::onTouchBegan(Touch* touch, Event*) {
    Node* plant = getPlant();
    // A new drag is refused while a dragged copy still exists.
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
    // The count reads 0, 1 and 2 as the three plants are emptied, so the third one stays and the
    // button shows.
    if (plantCount > 1) {
        ButtonLayer::getInstance()->setNextVisible(true);
        return;
    }
    ++plantCount;
    addExitAction();
}
