#pragma once
// Actions change a node over time. They tick only while their node is on stage and die with it.
//
// Timing: an action run during frame N takes its first step in the next tick with that tick's delta,
// so on a 1/60 s clock a 0.3 s delay ends on the 18th tick after the call. Times are compared with a
// small tolerance so that accumulated frame deltas land on the intended frame.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

inline constexpr double kTimeEpsilon = 1e-6;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its node and resets its progress; called when it starts (or restarts).
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Sets progress 0..1 directly (used by composite actions and eases).
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action finishes or is stopped; it then does nothing more.
    virtual void stop();
    bool isStopped() const { return stopped_; }

    Node* getTarget() const { return target_; }
    // The first tick of the director's ticker that may step this action (set when it is run).
    unsigned long long getFirstTick() const { return firstTick_; }
    void setFirstTick(unsigned long long tick) { firstTick_ = tick; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // the node owns the action, never the other way round
    bool stopped_ = false;

private:
    int tag_ = kInvalidTag;
    unsigned long long firstTick_ = 0;
};

// An action with a duration (which may be 0: instant actions).
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }

protected:
    double duration_ = 0;
};

// Progress = elapsed ÷ duration, clamped to 0..1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ + kTimeEpsilon >= duration_; }
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(double d) {
        duration_ = d < 0 ? 0 : d;
        return true;
    }
    double elapsed_ = 0;
};

// Runs once at its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

using ActionList = std::initializer_list<FiniteTimeAction*>;

}  // namespace engine
