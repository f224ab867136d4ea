/*
 * Passes a reshaped progress to the wrapped action, which is moved by update() alone and whose own
 * timer is not stepped. The ease takes over the inner duration and forwards start and stop.
 */
#include "engine/core/EaseActions.h"

#include <cmath>
#include <numbers>

namespace engine {

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The end is passed as exactly 1, since a curve may miss it: the exponential one gives 1 -
    // 2^-10, about 0.999, at t = 1.
    inner_->update(t >= 1 ? 1 : ease(t));
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

float EaseBackIn::ease(float t) const {
    return easeBackIn(t);
}

float EaseBackOut::ease(float t) const {
    return easeBackOut(t);
}

float EaseExponentialOut::ease(float t) const {
    return 1 - std::pow(2.0f, -10 * t);
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
}

}  // namespace engine
