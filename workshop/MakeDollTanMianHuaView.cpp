/*
 * Runs the cotton machine through feeding, switching on, gathering and switching off. The switch's
 * opacity is the state that orders the steps: 255 while plate 1 is in use, 254 once it has slid
 * out, 253 from the press until plate 2 has slid out, then 252 and finally 251. Touches and hints
 * both read it, so nothing else may fade or recolour the switch's opacity. Dragged items are told
 * apart by their parent, "panzi1" for raw cotton and anything else for a fluffed ball.
 */
#include "workshop/MakeDollTanMianHuaView.h"

#include "app/effects/HeadManager.h"
#include "app/layers/ButtonLayer.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "workshop/CottonDrop.h"

using namespace engine;

namespace {

const char* const kTree = "1_tanmianhua.csb";
const char* const kLoop = "wj_1/tanmianhua.mp3";
// The switch's knob, down (on) and up (off).
constexpr float kSwitchOnY = 125, kSwitchOffY = 203;

// A ball still to be gathered: popped out (opaque and grown) and not yet dragged.
bool hasPoppedOut(const Node* ball) {
    // The scale has to be tested as well, because addKaiJi makes the balls opaque at scale 0
    // several seconds before they grow.
    return ball->getOpacity() == 255 && ball->getScaleX() > 0 && ball->getScaleY() > 0;
}

}  // namespace

void MakeDollTanMianHuaView::onRun() {
    if (Node* background =
            ReaderManager::getNodeFromStudio("1_tanmianhua_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui = ReaderManager::getNodeFromStudio(kTree, ALIGN_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    for (const char* name : {"jiqi_mianhua", "jiqi_mianhua_par", "panzi1", "panzi2"})
        if (Node* part = getPart(name)) part->setVisible(false);
    ButtonLayer::getInstance()->setNextVisible(false);
    // At opacity 0 the balls fail hasPoppedOut, so they can be neither hinted at nor dragged
    // before the machine has run.
    if (Node* balls = getPart("mianqiu"))
        for (Node* ball : balls->getChildren())
            ball->setOpacity(0);
    addPanZi1();
}

Node* MakeDollTanMianHuaView::getPart(const char* name) const {
    return getUINode() ? getUINode()->getChildByName(name) : nullptr;
}

void MakeDollTanMianHuaView::removePanZi(Node* plate, KAIGUAN_STATE ready) {
    // The switch becomes ready only when the plate is gone. Until then onTouchBegan ignores it, as
    // it accepts nothing but the two ready states.
    cotton::slideOut(plate, [this, ready] {
        Node* button = getPart("kaiguan");
        if (!button) return;
        button->setOpacity(ready);
        HeadManager::getInstance()->addClickHead(button, 8, "");
    });
}

void MakeDollTanMianHuaView::addPanZi1() {
    cotton::slideIn(getPart("panzi1"));
}
void MakeDollTanMianHuaView::addPanZi2() {
    cotton::slideIn(getPart("panzi2"));
}
void MakeDollTanMianHuaView::removePanZi1() {
    removePanZi(getPart("panzi1"), KAIGUAN_READY_ON);
}
void MakeDollTanMianHuaView::removePanZi2() {
    removePanZi(getPart("panzi2"), KAIGUAN_READY_OFF);
}

void MakeDollTanMianHuaView::addMianQiu(Node* copy) {
    Node* plate = getPart("panzi2");
    if (!plate) return;
    // The balls land around the middle of the plate with a random offset, so that they do not pile
    // up on one point. On a plate of 300 by 200 they aim near 150, 100.
    Size size = plate->getContentSize();
    cotton::addHop(copy, plate,
                   {size.width / 2 + cotton::randomIn(-50, 50), size.height / 2 + cotton::randomIn(-25, 25)});
}

void MakeDollTanMianHuaView::moveSwitch(float y) {
    SoundManager::getInstance()->onPlayEffect("kaiguan.mp3");
    if (Node* button = getPart("kaiguan"))
        button->runAction(MoveTo::create(0.3, {button->getPositionX(), y}));
}

// Starts everything at once and staggers it by delays alone, so the times below depend on each
// other. The fluff takes 1 + 3 + 1 = 5 s, the first ball pops out at 5.5 s, and plate 2 comes
// after the last one.
void MakeDollTanMianHuaView::addKaiJi() {
    moveSwitch(kSwitchOnY);
    if (Node* inside = getPart("mianhua"))
        for (Node* piece : inside->getChildren())
            piece->runAction(Sequence::create({DelayTime::create(0.5), FadeOut::create(1)}));
    SoundManager::getInstance()->onPlayLoopEffect(kLoop);
    // The timeline runs on the UI node, which is where addGuanJi stops it.
    if (Action* machine = ReaderManager::getActionFromStudio(kTree, true)) getUINode()->runAction(machine);
    Node* particles = getPart("jiqi_mianhua_par");
    if (particles) particles->setVisible(true);
    if (Node* fluff = getPart("jiqi_mianhua")) {
        WeakRef<Node> weakParticles(particles);
        fluff->setVisible(true);
        // Visible but fully transparent, so that FadeIn has something to raise; the particles are
        // switched off when the fluff has faded.
        fluff->setOpacity(0);
        fluff->runAction(Sequence::create(
            {FadeIn::create(1), DelayTime::create(3), FadeOut::create(1), CallFunc::create([weakParticles] {
                 if (weakParticles) weakParticles->setVisible(false);
             })}));
    }
    int n = 0;
    if (Node* balls = getPart("mianqiu"))
        for (Node* ball : balls->getChildren()) {
            ball->setOpacity(255);
            ball->setScale(0);
            // Ball n starts at 5.5 + 0.3n s and grows for 0.3 s. Of five balls the last has n = 4,
            // starts at 6.7 s and is done at 7.0 s.
            ball->runAction(Sequence::create({DelayTime::create(0.5), DelayTime::create(5 + 0.3 * n),
                                              EaseBackOut::create(ScaleTo::create(0.3, 1))}));
            ++n;
        }
    // Here n is the number of balls, so plate 2 comes half a second after the last has grown: five
    // balls give 7.5 s against 7.0 s. This timer belongs to the view, so stopping the UI node's
    // actions does not touch it.
    runAction(Sequence::create({DelayTime::create(6 + 0.3 * n), CallFunc::create([this] { addPanZi2(); })}));
}

void MakeDollTanMianHuaView::addGuanJi() {
    SoundManager::getInstance()->onStopLoopEffect(kLoop);
    // Ends the looping timeline started by addKaiJi. Only actions on the UI node itself are
    // stopped, so the switch's own move, started next, is not affected.
    if (Node* ui = getUINode()) ui->stopAllActions();
    moveSwitch(kSwitchOffY);
}

HintAction MakeDollTanMianHuaView::getNextAction() {
    Node* button = getPart("kaiguan");
    // The switch comes first because a ready state means that the plate before it has been cleared
    // away. The plates are hinted at only while they rest, since a sliding one is a moving target.
    if (button && (button->getOpacity() == KAIGUAN_READY_ON || button->getOpacity() == KAIGUAN_READY_OFF))
        return HintAction::tap(button);
    Node* first = getPart("panzi1");
    if (first && first->isVisible() && first->getNumberOfRunningActions() == 0)
        for (Node* piece : first->getChildren())
            if (piece->getName() == "mianhua" && piece->getOpacity() == 255)
                return HintAction::drag(piece, getPart("jinkou"));
    Node* second = getPart("panzi2");
    Node* balls = getPart("mianqiu");
    if (second && balls && second->isVisible() && second->getNumberOfRunningActions() == 0)
        for (Node* ball : balls->getChildren())
            if (hasPoppedOut(ball)) return HintAction::drag(ball, second);
    return {};
}

bool MakeDollTanMianHuaView::onTouchBegan(Touch* touch, Event*) {
    if (getDropingView()) return false;
    Vec2 at = touch->getLocation();
    if (Node* plate = getPart("panzi1"))
        for (Node* piece : plate->getChildren())
            if (piece->getName() == "mianhua" && getIsClickNode(piece, at)) {
                cotton::beginDrag(this, touch, piece);
                HeadManager::getInstance()->addGuideHead(getPart("jinkou"), 6);
                return true;
            }
    Node* button = getPart("kaiguan");
    if (button && getIsClickNode(button, at)) {
        // The press itself leaves the ready state, so a second press is refused. After switching
        // on, the value stays at 253 while the machine works and until removePanZi2 makes it 252.
        KAIGUAN_STATE state = KAIGUAN_STATE(button->getOpacity());
        if (state == KAIGUAN_READY_ON || state == KAIGUAN_READY_OFF) {
            HeadManager::getInstance()->removeClickHead();
            button->setOpacity(state == KAIGUAN_READY_ON ? KAIGUAN_ON : KAIGUAN_OFF);
            setClickNode(button);
            return true;
        }
    }
    if (Node* balls = getPart("mianqiu"))
        for (Node* ball : balls->getChildren())
            if (hasPoppedOut(ball) && getIsClickNode(ball, at)) {
                cotton::beginDrag(this, touch, ball);
                return true;
            }
    return false;
}

void MakeDollTanMianHuaView::onTouchMoved(Touch* touch, Event*) {
    Node* item = getDropNode();
    // A held switch is not a drag, so finger movement is ignored until it is let go.
    if (!item || getClickNode()) return;
    // The drop node is the piece still sitting in its place, not the copy under the finger, so its
    // parent tells where it came from.
    bool raw = item->getParent() == getPart("panzi1");
    if (raw && cotton::tipOn(this, touch, getPart("jinkou"))) {
        HeadManager::getInstance()->removeGuideHead();
        Node* inlet = getPart("jinkou");
        // The copy goes into the machine's own cotton, whose pieces addKaiJi later fades out. The
        // random offset spreads the pieces across the inlet.
        cotton::addHop(getDropingView(), getPart("mianhua"),
                       {inlet->getPositionX() + cotton::randomIn(-25, 25), inlet->getPositionY()});
        cotton::deliver(this);
    } else if (!raw && cotton::tipOn(this, touch, getPart("panzi2"))) {
        addMianQiu(getDropingView());
        cotton::deliver(this);
    }
    onDropMove(touch);
}

void MakeDollTanMianHuaView::onTouchEnded(Touch* touch, Event*) {
    if (Node* button = getClickNode()) {
        // The release is tested before the click node is cleared, as the test works on that node.
        bool pressed = getReleasedClickNode(touch) == button;
        setClickNode(nullptr);
        if (!pressed) {
            // Slid off: the switch is still ready, and the hand shows it again.
            button->setOpacity(button->getOpacity() == KAIGUAN_ON ? KAIGUAN_READY_ON : KAIGUAN_READY_OFF);
            HeadManager::getInstance()->addClickHead(button, 8, "");
        } else if (button->getOpacity() == KAIGUAN_ON) {
            addKaiJi();
        } else if (button->getOpacity() == KAIGUAN_OFF) {
            ButtonLayer::getInstance()->setNextVisible(true);
            addGuanJi();
        }
        return;
    }
    Node* item = getDropNode();
    if (!item) return;
    // Read before onDropEnd, like the name in MakeDollSaiMianHuaView, because the source decides
    // which plate is checked below.
    bool raw = item->getParent() == getPart("panzi1");
    onDropEnd(touch);
    if (raw) {
        // The guide hand goes whether or not the cotton reached the inlet; the next touch on raw
        // cotton brings it back.
        HeadManager::getInstance()->removeGuideHead();
        if (cotton::noneOpaque(getPart("panzi1"), "mianhua")) removePanZi1();
    } else if (cotton::noneOpaque(getPart("mianqiu"))) {
        removePanZi2();
    }
}
