/*
 * Shows the toys to choose from and stores the tapped one's tag as the selected doll, which
 * MakeDollSaiMianHuaView later uses to find its animal. The toys start at scale 0, pop in one
 * after another and then bob without end, while the eyes blink on their own loop. The visible tick
 * is the screen's only record that a choice was made: a tap moves it, and getNextAction reads it.
 */
#include "workshop/MakeDollSelectView.h"

#include <cstdlib>

#include "app/effects/EffectManager.h"
#include "app/layers/ButtonLayer.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "state/DataManager.h"

using namespace engine;

void MakeDollSelectView::onRun() {
    if (Node* background =
            ReaderManager::getNodeFromStudio("1_xuanze_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui = ReaderManager::getActionNodeFromStudio("1_xuanze.csb", ALIGN_CENTER, SCALE_SMALL, true,
                                                          680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    ButtonLayer::getInstance()->setNextVisible(false);
    onEye();
    for (Node* doll : dolls()) {
        if (Node* tick = doll->getChildByName("duigou")) tick->setVisible(false);
        // Scale 0 hides the toys until popIn grows them, 1.5 s after the screen opens.
        doll->setScale(0);
    }
    runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([this] { popIn(); })}));
}

std::vector<Node*> MakeDollSelectView::dolls() const {
    std::vector<Node*> found;
    if (Node* ui = getUINode())
        for (Node* child : ui->getChildren())
            if (child->getName() == "doll") found.push_back(child);
    return found;
}

void MakeDollSelectView::popIn() {
    int i = 0;
    for (Node* doll : dolls()) {
        // The bob starts from where the toy stands once it has popped in; its period is the toy's own.
        doll->runAction(Sequence::create(
            {DelayTime::create(0.2 + 0.3 * i++), EaseBackOut::create(ScaleTo::create(0.5, 1)),
             CallFunc::create([doll] {
                 Vec2 at = doll->getPosition();
                 // Gives 2.0 to 4.9 s in tenths, so the toys drift out of step; a remainder of 17
                 // gives 3.7 s.
                 double d = (std::rand() % 30) / 10.0 + 2;
                 // Both ends are absolute points around the spot saved above, so the bob cannot
                 // creep away however long it runs. The first move covers 30 units, the later ones
                 // 60.
                 doll->runAction(RepeatForever::create(Sequence::create(
                     {MoveTo::create(d, {at.x, at.y + 30}), MoveTo::create(d, {at.x, at.y - 30})})));
             })}));
    }
}

void MakeDollSelectView::onEye() {
    Node* ui = getUINode();
    if (!ui) return;
    Node* lids = ui->getChildByName("yanpi");
    Node* eyes = ui->getChildByName("yanjing");
    if (!lids || !eyes) return;
    lids->setVisible(false);
    // The loop runs on the lids but also changes the eyes, so it keeps its own reference to them.
    // The lids need none, as the action does not outlive the node it runs on.
    RefPtr<Node> open(eyes);
    lids->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(1.8),
        CallFunc::create([lids, open] {
            lids->setVisible(true);
            open->setVisible(false);
        }),
        DelayTime::create(0.1),
        CallFunc::create([lids, open] {
            lids->setVisible(false);
            open->setVisible(true);
        }),
    })));
}

HintAction MakeDollSelectView::getNextAction() {
    std::vector<Node*> all = dolls();
    // A visible tick means that a toy is chosen, and an empty hint is returned instead of one
    // pointing at a toy.
    for (Node* doll : all)
        if (Node* tick = doll->getChildByName("duigou"))
            if (tick->isVisible()) return {};
    return all.empty() ? HintAction{} : HintAction::tap(all.front());
}

bool MakeDollSelectView::onTouchBegan(Touch* touch, Event*) {
    // Drops a node left over from an earlier touch, so that a touch beside the toys cannot choose
    // one when it ends.
    setClickNode(nullptr);
    for (Node* doll : dolls())
        if (getIsClickNode(doll, touch->getLocation())) {
            setClickNode(doll);
            return true;
        }
    return false;
}

void MakeDollSelectView::onTouchEnded(Touch* touch, Event*) {
    Node* chosen = getReleasedClickNode(touch);
    if (!chosen) return;
    // All toys are reset before the chosen one is marked, which keeps a single tick and a single
    // enlarged toy however often the player changes their mind. Tapping the same toy again ends in
    // the same state.
    for (Node* doll : dolls()) {
        if (Node* tick = doll->getChildByName("duigou")) tick->setVisible(false);
        doll->setScale(1.0f);
    }
    DataManager::getInstance()->setSelectDoll(chosen->getTag());
    if (Node* tick = chosen->getChildByName("duigou")) tick->setVisible(true);
    chosen->setScale(1.2f);
    EffectManager::getInstance()->addDressUpPar(chosen);
    ButtonLayer::getInstance()->setNextVisible(true);
}
