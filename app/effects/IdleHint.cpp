/*
 * Measures the time since the last touch and, once the wait is over, keeps a hand in the effect
 * layer that acts out the next possible action. A touch listener maintains the finger count and
 * resets the clock, while a scheduled tick decides whether the hand should go, stay, follow its
 * target or be built anew. The tick asks for the action again each time it gets that far, so the
 * hand changes with the screen's state. The hand and the nodes it points at are held by weak
 * references, which do not keep a closed screen's nodes alive.
 */
#include "app/effects/IdleHint.h"

#include "app/layers/ButtonLayer.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/LoadingView.h"
#include "app/screens/ScreenManager.h"
#include "app/views/BaseView.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/Scene.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
constexpr int kHandZ = 101;
// Before every other listener, so every finger is seen; it never swallows.
constexpr int kWatchPriority = -1000000;
// A target that has moved this far (window points) gets the hand aimed afresh.
constexpr float kReaim = 24;
const char* const kTickKey = "IdleHint::tick";

float smallScale() {
    return ScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

Vec2 centreOf(const Node* node) {
    Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

bool onStage(const Node* node) {
    return node && node->isRunning();
}

// A pop-up is a view with a dimming backdrop that is not on its way out.
BaseView* openPopup(Node* parent) {
    // Later children overwrite earlier ones, so with two open pop-ups under the same parent the
    // last in the child list is returned.
    BaseView* found = nullptr;
    if (parent)
        for (Node* child : parent->getChildren())
            if (auto* view = dynamic_cast<BaseView*>(child))
                if (!view->getIsClose() && view->getChildByName("grayLayer")) found = view;
    return found;
}

bool curtainUp() {
    for (Node* child : EffectLayer::getInstance()->getChildren())
        if (dynamic_cast<LoadingView*>(child)) return true;
    return false;
}

bool screenHandShows() {
    EffectLayer* layer = EffectLayer::getInstance();
    // The idle hand's own name is not among these, otherwise it would send itself away on the next
    // tick.
    for (const char* name : {"click_head", "guide_head", "move_head"})
        if (layer->getChildByName(name)) return true;
    return layer->getChildByName("drop_view") != nullptr;
}

// One pass of the gesture, repeated by the caller: the hand appears, acts, and lifts.
ActionInterval* gesturePass(const HintAction& action, Vec2 from, Vec2 to, float ss) {
    switch (action.gesture) {
        case HintAction::DRAG:
            return Sequence::create({Place::create(from), Show::create(), DelayTime::create(0.3),
                                     EaseSineInOut::create(MoveTo::create(1.4, to)), DelayTime::create(0.4),
                                     Hide::create(), DelayTime::create(0.4)});
        case HintAction::RUB: {
            Vec2 side{40 * ss, 0};
            std::vector<FiniteTimeAction*> steps{Place::create(from), Show::create(), DelayTime::create(0.3),
                                                 EaseSineInOut::create(MoveTo::create(1.0, to))};
            // Three strokes to each side at 0.2 s make 1.2 s; the first covers 40 * ss points from
            // the centre, the later ones 80 * ss from side to side.
            for (int i = 0; i < 3; ++i) {
                steps.push_back(MoveTo::create(0.2, to - side));
                steps.push_back(MoveTo::create(0.2, to + side));
            }
            steps.insert(steps.end(), {MoveTo::create(0.1, to), Hide::create(), DelayTime::create(0.4)});
            return Sequence::create(steps);
        }
        case HintAction::SWIPE_UP: {
            // The stroke is centred on the node: from 90 * ss below to 90 * ss above, 180 * ss in
            // half a second.
            Vec2 rise{0, 90 * ss};
            return Sequence::create({Place::create(from - rise), Show::create(),
                                     EaseSineInOut::create(MoveTo::create(0.5, from + rise)), Hide::create(),
                                     DelayTime::create(0.25)});
        }
        default:
            return nullptr;
    }
}
}  // namespace

IdleHint* IdleHint::getInstance() {
    static IdleHint* hint = new IdleHint();
    return hint;
}

void IdleHint::watch(Node* host) {
    if (!host) return;
    removeHand();
    fingers = 0;
    idleSeconds = 0;
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    // Calling again must drop the former listener and tick, or a touch would be counted twice.
    if (listener) events.removeListener(listener.get());
    if (watcher) watcher->unschedule(kTickKey);
    watcher = host;
    listener = TouchListener::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch*, Event*) {
        ++fingers;
        idleSeconds = 0;
        removeHand();
        // Claiming the touch is what brings its end or cancel back to this listener, so the finger
        // count can come down again.
        return true;
    };
    auto lifted = [this](Touch*, Event*) {
        if (fingers > 0) --fingers;
        idleSeconds = 0;
    };
    listener->onTouchEnded = lifted;
    listener->onTouchCancelled = lifted;
    events.addListenerWithFixedPriority(listener.get(), kWatchPriority, host);
    host->schedule([this](float dt) { tick(dt); }, kTickKey);
}

HintAction IdleHint::getShown() const {
    if (!hand || !hand->isRunning()) return {};
    return {shownGesture, shownFrom.get(), shownTo.get()};
}

HintAction IdleHint::currentAction() {
    auto* screen = dynamic_cast<BaseView*>(MainLayer::getInstance()->getUINode());
    if (!screen || !screen->isRunning()) return {};
    // The search goes from the scene to the UI layer to the screen. The first pop-up found
    // decides, even when its own answer is no action, so the screen behind it is not hinted at.
    Node* scene = Director::getInstance()->getRunningScene();
    // Under an open pop-up only the pop-up can be played.
    for (Node* parent : {scene, static_cast<Node*>(UiLayer::getInstance()), static_cast<Node*>(screen)})
        if (BaseView* popup = openPopup(parent)) return popup->getNextAction();
    HintAction action = screen->getNextAction();
    if (action.gesture != HintAction::NONE) return action;
    Node* next = ButtonLayer::getInstance()->getNextButton();
    if (next && next->isVisible() && ScreenManager::getInstance()->getScreenNodeVisible(next))
        return HintAction::tap(next);
    return {};
}

void IdleHint::removeHand() {
    if (hand) hand->removeFromParent();
    hand = nullptr;
    shownGesture = HintAction::NONE;
}

void IdleHint::tick(float dt) {
    // With a finger held down the clock stands still, and lifting it starts the wait from zero.
    if (fingers > 0) return;
    idleSeconds += dt;
    // The photo pop-up hides the effect layer while it is open.
    if (idleSeconds < kIdleSeconds || !EffectLayer::getInstance()->isVisible() || curtainUp() ||
        screenHandShows()) {
        removeHand();
        return;
    }
    HintAction action = currentAction();
    if (!action.valid() || !onStage(action.from) || (action.to && !onStage(action.to))) {
        removeHand();
        return;
    }
    Vec2 aim = centreOf(action.from);
    // A hand that is gone reports NONE, which cannot equal the valid action here, so it is built
    // again.
    bool same = getShown() == action;
    if (same && action.gesture == HintAction::TAP) {
        hand->setPosition(aim);
        return;
    }
    // The gesture's moves hold fixed points, so a moved source means a new hand, which restarts
    // the pass. The distance counts from where this hand was aimed: at 10 points it stays, and a
    // further 15 in the same direction make 25 and replace it.
    if (same && aim.distance(aimedAt) < kReaim) return;
    showHand(action);
}

void IdleHint::showHand(const HintAction& action) {
    removeHand();
    float ss = smallScale();
    bool tapping = action.gesture == HintAction::TAP;
    Sprite* head = Sprite::create(tapping ? "head_click1.png" : "head_move.png");
    // The former hand is already gone here; without a picture none is shown, and the next tick
    // tries again.
    if (!head) return;
    head->setName(kHandName);
    head->setScale(ss);
    aimedAt = centreOf(action.from);
    if (tapping) {
        // The fingertip of the tapping pictures, as the screens' own tapping hand holds it.
        head->setAnchorPoint({0.25f, 0.7f});
        head->setPosition(aimedAt);
        head->runAction(RepeatForever::create(
            Animate::create(std::vector<std::string>{"head_click1.png", "head_click2.png"}, 0.3f)));
    } else {
        head->setAnchorPoint({0.0f, 1.0f});
        head->setPosition(aimedAt);
        Vec2 to = action.to ? centreOf(action.to) : aimedAt;
        head->runAction(RepeatForever::create(gesturePass(action, aimedAt, to, ss)));
    }
    EffectLayer::getInstance()->addChild(head, kHandZ);
    hand = head;
    shownGesture = action.gesture;
    shownFrom = action.from;
    shownTo = action.to;
}
