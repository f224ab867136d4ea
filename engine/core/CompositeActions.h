/*
 * The composites hold their members by RefPtr and pass their own target on to them. Sequence,
 * Spawn and Repeat take their length from the members at init(), so a member's duration must not
 * change afterwards. Their progress fields are reset by startWithTarget(), which lets one
 * composite run again inside another.
 */
#pragma once
// Actions made of actions: one after another, side by side, and repeated.
#include <vector>

#include "engine/core/Action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    static Sequence* create(ActionList actions) { return engine::create<Sequence>(std::vector(actions)); }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions) {
        return engine::create<Sequence>(actions);
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // Start time of each member in seconds, index for index with actions_; null entries are left
    // out of both.
    std::vector<double> starts_;
    // Index of the member in progress or next to start; equals actions_.size() once all have
    // finished.
    std::size_t next_ = 0;
    bool nextStarted_ = false;
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(ActionList actions) { return engine::create<Spawn>(std::vector(actions)); }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions) {
        return engine::create<Spawn>(actions);
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    struct Member {
        RefPtr<FiniteTimeAction> action;
        // Tells update() and stop() to leave the member alone once it has reached its own end,
        // which may come before the longest member's.
        bool finished = false;
    };
    std::vector<Member> members_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times) {
        return engine::create<Repeat>(action, times);
    }
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1, done_ = 0;
    // True only between the inner action's start and its end, so stop() knows whether there is a
    // round to stop.
    bool innerStarted_ = false;
};

// Restarts its action every time it finishes, carrying the overshoot into the next round.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action) { return engine::create<RepeatForever>(action); }
    bool init(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Progress has no meaning without a length; step() drives the inner action.
    void update(float) override {}
    bool isDone() const override { return false; }
    void stop() override;

private:
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
