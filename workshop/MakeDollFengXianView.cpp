/*
 * Turns each move of a drag on the fabric into a small rise of the doll and reads the progress off
 * the doll's height. onRun notes the starting height in dollStart and moves the bar to the hud
 * node, and the touch handlers rely on both. onTouchMoved raises the doll and fills the bar; the
 * release after a full bar lowers the fabric's opacity, which onTouchBegan checks to refuse
 * further touches, and starts the closing animation.
 */
#include "workshop/MakeDollFengXianView.h"

#include "app/effects/EffectManager.h"
#include "app/effects/HeadManager.h"
#include "app/layers/ButtonLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/ProgressBar.h"
#include "state/DataManager.h"

using namespace engine;

namespace {

// Fully opaque fabric takes touches; sewn fabric is marked just below.
constexpr uint8_t kSewn = 254;

// How far the bar stands in from the window's right edge, in design points: its frame reaches out
// beyond the bar itself.
constexpr float kBarMargin = 40;

// The doll's bar leaves the doll for the heads-up node: it stays put at the window's right edge,
// at the size of the other heads-up elements, while the doll rises under the needle.
void moveBarToHud(Node* doll, Node* hud) {
    Node* bar = doll ? doll->getChildByName("pro") : nullptr;
    if (!bar || !hud) return;
    // The tree may hold the only other reference to the bar, so this one keeps it alive between
    // leaving the doll and joining the hud.
    RefPtr<Node> keep(bar);
    bar->removeFromParent(false);
    // Standing upright (turned a quarter) as in the scene, at the size of the other heads-up elements.
    float scale = ScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    Rect safe = Director::getInstance()->getSafeAreaRect();
    Size size = bar->getContentSize();
    bar->setScale(scale);
    bar->setAnchorPoint({0.5f, 0.5f});
    // With the bar turned a quarter, its content height is its width on screen, and half of that
    // reaches right from the centre. For a height of 40 and a scale of 0.5 the centre stands 10 +
    // 20 = 30 points in from the safe edge.
    bar->setPosition(safe.maxX() - (size.height * 0.5f * scale + kBarMargin * scale),
                     safe.minY() + safe.size.height * 0.5f);
    hud->addChild(bar);
}

}  // namespace

void MakeDollFengXianView::onRun() {
    if (Node* background = ReaderManager::getNodeFromStudio("1_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui = ReaderManager::getNodeFromStudio("1_fengxian.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    Node* doll = getDoll();
    if (doll) {
        // Taken before any push, since the bar's percentage is measured from this height.
        dollStart = doll->getPosition();
        for (Node* child : doll->getParent()->getChildren())
            child->setVisible(child == doll);
        Node* hud = Node::create();
        hud->setName("hud");
        addChild(hud);
        moveBarToHud(doll, hud);
        if (ProgressBar* bar = getBar()) bar->setPercent(0);
    }
    ButtonLayer::getInstance()->setNextVisible(false);
    addZhenAction();
    if (Node* bu = getBu()) {
        Vec2 at = bu->getParent()->convertToWorldSpace(bu->getPosition());
        HeadManager::getInstance()->addMoveHead(bu, {at.x, at.y + 512}, "");
    }
}

Node* MakeDollFengXianView::getDoll() const {
    Node* dolls = getUINode() ? getUINode()->getChildByName("doll") : nullptr;
    if (!dolls) return nullptr;
    int selected = DataManager::getInstance()->getSelectDoll();
    // Both the name and the tag must match; without a match the result is null, and getBu() passes
    // that on, so no touch is taken.
    for (Node* child : dolls->getChildren())
        if (child->getName() == "doll" && child->getTag() == selected) return child;
    return nullptr;
}

Node* MakeDollFengXianView::getBu() const {
    Node* doll = getDoll();
    return doll ? doll->getChildByName("bu") : nullptr;
}

ProgressBar* MakeDollFengXianView::getBar() const {
    Node* hud = getChildByName("hud");
    return hud ? dynamic_cast<ProgressBar*>(hud->getChildByName("pro")) : nullptr;
}

float MakeDollFengXianView::getPercent() const {
    ProgressBar* bar = getBar();
    return bar ? bar->getPercent() : 0;
}

void MakeDollFengXianView::addZhenAction() {
    Node* machine = getUINode() ? getUINode()->getChildByName("fengrenji") : nullptr;
    Node* up = machine ? machine->getChildByName("zhen1") : nullptr;
    Node* down = machine ? machine->getChildByName("zhen2") : nullptr;
    if (!up || !down) return;
    down->setVisible(false);
    WeakRef<Node> other(down);
    // One round lasts 0.2 s. The closing delay is needed, or the first frame would show again as
    // soon as it was hidden.
    up->runAction(RepeatForever::create(
        Sequence::create({Show::create(), CallFunc::create([other] {
                              if (other) other->setVisible(false);
                          }),
                          DelayTime::create(0.1), Hide::create(), CallFunc::create([other] {
                              if (other) other->setVisible(true);
                          }),
                          DelayTime::create(0.1)})));
}

void MakeDollFengXianView::addFengXianAction() {
    if (Node* ui = getUINode())
        for (const char* name : {"fengrenji", "fengrenjidi1", "fengrenjidi2"})
            if (Node* part = ui->getChildByName(name))
                part->runAction(
                    Sequence::create({EaseBackIn::create(MoveBy::create(1, {680, 0})), Hide::create()}));
    Node* doll = getDoll();
    if (!doll) return;
    if (ProgressBar* bar = getBar()) bar->runAction(FadeOut::create(1));
    // The doll waits out the machine's one-second slide, then moves for another second, so the
    // next button shows after two.
    doll->runAction(
        Sequence::create({DelayTime::create(1), MoveTo::create(1, {0, -100}),
                          CallFunc::create([] { ButtonLayer::getInstance()->setNextVisible(true); })}));
}

bool MakeDollFengXianView::onTouchBegan(Touch* touch, Event*) {
    Node* bu = getBu();
    if (!bu || bu->getOpacity() != 255 || !getIsClickNode(bu, touch->getLocation())) return false;
    HeadManager::getInstance()->removeMoveHead(1);
    setClickNode(bu);
    return true;
}

void MakeDollFengXianView::onTouchMoved(Touch*, Event*) {
    Node* doll = getDoll();
    ProgressBar* bar = getBar();
    // A start at or above zero is refused, because the division below needs a positive divisor.
    if (!getClickNode() || !bar || bar->getPercent() >= 100 || dollStart.y >= 0) return;
    onPlayEffect("wj_1/fengrenji.mp3", 23);
    doll->setPositionY(doll->getPositionY() + kRise);
    // The bar is full once the doll is as far above zero as it began below. From -200 the way is
    // 400 points, so each move of 2 adds 0.5 percent and 200 moves fill it.
    bar->setPercent((doll->getPositionY() - dollStart.y) / (-2 * dollStart.y) * 100);
    // Runs once, because the check above turns away later moves.
    if (bar->getPercent() >= 100) EffectManager::getInstance()->addDressUpPar(bar);
}

HintAction MakeDollFengXianView::getNextAction() {
    Node* bu = getBu();
    if (!bu || bu->getOpacity() != 255 || getPercent() >= 100) return {};
    return HintAction::swipeUp(bu);
}

void MakeDollFengXianView::onTouchEnded(Touch*, Event*) {
    Node* bu = getClickNode();
    setClickNode(nullptr);
    // An early release keeps the height and the percentage, and the next drag goes on from there.
    if (!bu || getPercent() < 100) return;
    bu->setOpacity(kSewn);
    addFengXianAction();
}
