/*
 * Steps feed progress to update: elapsed time over duration for intervals, 1 for instants.
 * startWithTarget clears what an earlier run left.
 */
#include "engine/core/Action.h"

#include "engine/core/Node.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    stopped_ = false;
}

void Action::stop() {
    stopped_ = true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.0f;
    // A zero duration skips the division; within the tolerance of the end, t is exactly 1.
    if (duration_ > kTimeEpsilon && elapsed_ + kTimeEpsilon < duration_) t = float(elapsed_ / duration_);
    update(t < 0 ? 0 : t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace engine
