/*
 * Runs the screen on which the toy is stuffed, sewn shut and handed over to the choice of a face.
 * Control passes through callbacks: once no ball on the plate is opaque, the plate slides out, its
 * end brings the needle, and the needle on the seam starts the stitching, after which a timer
 * opens the face tray and strip. Touches and hints look nodes up by name under the UI node on
 * every call, so a node that is not found is skipped. The animal comes from the selected doll in
 * DataManager, which MakeDollSelectView sets.
 */
#include "workshop/MakeDollSaiMianHuaView.h"

#include <string>

#include "app/layers/ButtonLayer.h"
#include "app/layers/EffectLayer.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "state/DataManager.h"
#include "toolkit/ChoiceHint.h"
#include "workshop/CottonDrop.h"
#include "workshop/MakeDollSaiMianHuaListView.h"
#include "workshop/MakeDollSaiMianHuaToolView.h"

using namespace engine;

namespace {

// The body fills out at these cotton counts.
constexpr int kHalfFull = 2, kFull = 5;

}  // namespace

void MakeDollSaiMianHuaView::onRun() {
    if (Node* background = ReaderManager::getNodeFromStudio("1_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui =
            ReaderManager::getNodeFromStudio("1_saimianhua.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
        // Everything is hidden first, then single nodes are shown again. The needle stays hidden
        // until addZhen, and the order matters because hiding afterwards would take the doll away
        // too.
        for (Node* child : ui->getChildren())
            child->setVisible(false);
    }
    if (Node* doll = getDoll()) {
        // The container was hidden by the loop above, and a node is drawn only if its parents are
        // visible, so it has to be shown before the animal inside it can appear.
        doll->getParent()->setVisible(true);
        for (Node* animal : doll->getParent()->getChildren())
            animal->setVisible(animal == doll);
        // The toy starts as the flat body alone. The fuller bodies, the seam and the face parts
        // stay hidden until a later step shows them.
        for (Node* child : doll->getChildren())
            child->setVisible(child->getName() == "bu");
    }
    addPanZi();
    ButtonLayer::getInstance()->setNextVisible(false);
}

Node* MakeDollSaiMianHuaView::getPart(const char* name) const {
    return getUINode() ? getUINode()->getChildByName(name) : nullptr;
}

// Finds the animal by tag, not by name, since the tag is the number stored as the selected doll.
// Returns null if the UI tree did not load or no child has that number, and getDollPart passes
// that null on.
Node* MakeDollSaiMianHuaView::getDoll() const {
    Node* dolls = getPart("doll");
    return dolls ? dolls->getChildByTag(DataManager::getInstance()->getSelectDoll()) : nullptr;
}

Node* MakeDollSaiMianHuaView::getDollPart(const char* name) const {
    Node* doll = getDoll();
    return doll ? doll->getChildByName(name) : nullptr;
}

// The result is the delay before addFaceChoice, so it has to fit the length of the stitching
// animation loaded for the same number. Doll 2 waits 4.4 s; doll 1 and unlisted numbers wait 3 s.
double MakeDollSaiMianHuaView::getStitchTime(int doll) {
    switch (doll) {
        case 2:
            return 4.4;
        case 3:
            return 3.5;
        case 4:
            return 2.7;
        default:
            return 3.0;
    }
}

// ---- the plate and the needle ----

void MakeDollSaiMianHuaView::addPanZi() {
    cotton::slideIn(getPart("panzi"));
}

void MakeDollSaiMianHuaView::removePanZi() {
    // The needle is brought from the slide's callback and not right after the call, so that plate
    // and needle do not cross on the screen.
    cotton::slideOut(getPart("panzi"), [this] { addZhen(); });
}

void MakeDollSaiMianHuaView::addZhen() {
    // The seam is shown even if the needle node is missing. It is both the needle's drop target
    // and a condition for the needle hint in getNextAction.
    if (Node* seam = getDollPart("xian")) seam->setVisible(true);
    Node* needle = getPart("zhen");
    if (!needle) return;
    SoundManager::getInstance()->onPlayEffect("daojuchuxian.mp3");
    needle->setVisible(true);
    // The resting place is read before the needle is moved. It starts 340 units to the right of it
    // and travels back in one second, with EaseBackOut carrying it slightly past the spot before
    // it settles.
    Vec2 home = needle->getPosition();
    needle->setPositionX(home.x + 340);
    needle->runAction(EaseBackOut::create(MoveTo::create(1, home)));
}

// ---- stuffing ----

void MakeDollSaiMianHuaView::addMianHua(Node* copy) {
    Node* ui = getUINode();
    Node* body = getDollPart("bu");
    // Checked before the count goes up, so a ball that has no body to go into does not count as
    // stuffing.
    if (!ui || !body) return;
    ++cottonCount;
    // The body lies deeper in the tree than the ball's new parent, so its position goes from its
    // own parent's space to world space and from there into the UI node's space.
    Vec2 at = ui->convertToNodeSpace(body->getParent()->convertToWorldSpace(body->getPosition()));
    if (Node* ball = cotton::addHop(copy, ui, at)) {
        // The callback holds the ball weakly and tests it before use. The particles start after
        // half a second, before RemoveSelf takes the ball out of the tree.
        WeakRef<Node> weakBall(ball);
        ball->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([weakBall] {
                                              if (weakBall)
                                                  EffectLayer::getInstance()->addParticle("sanhua1.plist",
                                                                                          weakBall.get());
                                          }),
                                          RemoveSelf::create()}));
    }
    // The larger limit is tested first, as a count of 5 also passes the test for 2. Balls 2 to 4
    // show "bu2" and ball 5 onwards shows "bu3"; showing a visible body again changes nothing.
    if (cottonCount >= kFull) {
        if (Node* full = getDollPart("bu3")) full->setVisible(true);
    } else if (cottonCount >= kHalfFull) {
        if (Node* half = getDollPart("bu2")) half->setVisible(true);
    }
}

void MakeDollSaiMianHuaView::addFengXianAction() {
    // The still seam gives way to the animated one, which is loaded per animal: doll 3 plays
    // "1_saimianhua_fengxian3_animate.csb".
    if (Node* seam = getDollPart("xian")) seam->setVisible(false);
    int doll = DataManager::getInstance()->getSelectDoll();
    std::string file = "1_saimianhua_fengxian" + std::to_string(doll) + "_animate.csb";
    Node* stitching = ReaderManager::getActionNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, false, 680, 1024);
    if (stitching && getUINode()) getUINode()->addChild(stitching);
    WeakRef<Node> weakStitching(stitching);
    // The timer runs on the view and not on the stitching node, so the face choice still comes if
    // that animation could not be loaded. The new views are added before the stitching is removed.
    runAction(
        Sequence::create({DelayTime::create(getStitchTime(doll)), CallFunc::create([this, weakStitching] {
                              addFaceChoice();
                              if (weakStitching) weakStitching->removeFromParent();
                          })}));
}

void MakeDollSaiMianHuaView::addFaceChoice() {
    ButtonLayer::getInstance()->setNextVisible(true);
    MakeDollSaiMianHuaToolView* tray = MakeDollSaiMianHuaToolView::create();
    MakeDollSaiMianHuaListView* strip = MakeDollSaiMianHuaListView::create();
    toolView = tray;
    listView = strip;
    tray->setListView(strip);
    addChild(tray);
    addChild(strip);
    strip->setVisible(false);
    // Doll 3 has a single choice to make, so the tray is hidden and the strip is filled at once.
    // For the other dolls the strip starts hidden and the tray holds a pointer to it.
    if (DataManager::getInstance()->getSelectDoll() == 3) {
        tray->setVisible(false);
        strip->onAddList(SAIMIANHUADRESSUP_YANJING);
    }
}

// ---- touches ----

HintAction MakeDollSaiMianHuaView::getNextAction() {
    // Once either choice view exists the stuffing is over, and the hint is left to the tray and
    // strip.
    if (toolView || listView) return getChoiceHint(toolView.get(), listView.get());
    Node* plate = getPart("panzi");
    // A plate with running actions is still sliding, and a hint pointing at it would miss. Full
    // opacity marks a ball that is still there to take.
    if (plate && plate->isVisible() && plate->getNumberOfRunningActions() == 0)
        for (Node* ball : plate->getChildren())
            if (ball->getOpacity() == 255) return HintAction::drag(ball, getDollPart("bu"));
    Node* needle = getPart("zhen");
    Node* seam = getDollPart("xian");
    if (needle && seam && needle->isVisible() && needle->getOpacity() == 255 && seam->isVisible() &&
        needle->getNumberOfRunningActions() == 0)
        return HintAction::drag(needle, seam);
    return {};
}

bool MakeDollSaiMianHuaView::onTouchBegan(Touch* touch, Event*) {
    // One drag at a time: a second finger is refused while a copy is already being dragged.
    if (getDropingView()) return false;
    Vec2 at = touch->getLocation();
    if (Node* plate = getPart("panzi"))
        for (Node* ball : plate->getChildren())
            if (getIsClickNode(ball, at)) {
                cotton::beginDrag(this, touch, ball);
                return true;
            }
    Node* needle = getPart("zhen");
    if (needle && getIsClickNode(needle, at)) {
        cotton::beginDrag(this, touch, needle);
        return true;
    }
    return false;
}

void MakeDollSaiMianHuaView::onTouchMoved(Touch* touch, Event*) {
    Node* item = getDropNode();
    if (!item) return;
    if (item->getName() == "mianqiu" && cotton::tipOn(this, touch, getDollPart("bu"))) {
        // The dragged copy is passed on to hop into the toy before deliver is called for the drag.
        addMianHua(getDropingView());
        cotton::deliver(this);
    } else if (item->getName() == "zhen" && cotton::tipOn(this, touch, getDollPart("xian"), -0.8f, 0.8f)) {
        cotton::deliver(this);
        addFengXianAction();
    }
    onDropMove(touch);
}

void MakeDollSaiMianHuaView::onTouchEnded(Touch* touch, Event*) {
    Node* item = getDropNode();
    if (!item) return;
    // The name is read before onDropEnd closes the drag, because the check below still needs to
    // know what was dragged. Only a ball can empty the plate; letting go of the needle must not
    // send the plate away again.
    bool ball = item->getName() == "mianqiu";
    onDropEnd(touch);
    if (ball && cotton::noneOpaque(getPart("panzi"))) removePanZi();
}
