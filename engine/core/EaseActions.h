/*
 * ActionEase does the forwarding and a subclass supplies only the curve, through ease(). A curve
 * may leave the range 0 to 1 on the way, so a wrapped action can be given progress below 0 or
 * above 1.
 */
#pragma once
// Eases reshape the progress curve of the action they wrap.
#include "engine/core/Action.h"
#include "engine/core/Easing.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

// Pulls back before it goes.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner) { return engine::create<EaseBackIn>(inner); }

protected:
    float ease(float t) const override;
};

// Overshoots, then settles.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner) { return engine::create<EaseBackOut>(inner); }

protected:
    float ease(float t) const override;
};

// Fast at first, then ever slower: t = 0.1 already gives 0.5, and t = 0.2 gives 0.75.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* inner) {
        return engine::create<EaseExponentialOut>(inner);
    }

protected:
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner) { return engine::create<EaseSineInOut>(inner); }

protected:
    float ease(float t) const override;
};

}  // namespace engine
