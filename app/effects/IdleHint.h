#pragma once
// The idle hand: once the child has not touched the screen for 5 s, a hand shows the next action of
// the screen (or of the pop-up in front of it) with its real gesture, and goes at the next touch.
// Screens say what the next action is (BaseView::getNextAction); where a screen has nothing to say
// and the next button shows, the hand taps that. A screen's own hands take precedence: while one is
// in the effect layer the idle hand stays away.
#include "app/effects/HintAction.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

class IdleHint {
public:
    static IdleHint* getInstance();
    static constexpr double kIdleSeconds = 5.0;
    // The hand in the effect layer, found again by this name.
    static constexpr const char* kHandName = "idle_head";

    // Starts following the touches and the screens, from a node that lives for the run (the effect
    // layer); once, at start-up.
    void watch(engine::Node* host);
    // What the hand shows now; NONE while no idle hand is on screen.
    HintAction getShown() const;
    // The action the hand would show now: from the front-most open pop-up, else the screen, else the
    // next button when it shows.
    static HintAction currentAction();

private:
    IdleHint() = default;
    void tick(float dt);
    void removeHand();
    void showHand(const HintAction& action);

    engine::WeakRef<engine::Node> watcher;
    engine::RefPtr<engine::TouchListener> listener;
    int fingers = 0;
    double idleSeconds = 0;
    engine::WeakRef<engine::Node> hand, shownFrom, shownTo;
    HintAction::Gesture shownGesture = HintAction::NONE;
    // Where the hand was aimed, to follow a target that moves.
    engine::Vec2 aimedAt;
};
