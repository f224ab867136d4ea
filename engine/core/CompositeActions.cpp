/*
 * Turns one progress value into progress for member actions. Sequence, Spawn and Repeat convert t
 * to seconds, give a running member its own fraction, and send a member that has reached its end
 * through finish(). Their bookkeeping changes before finish() runs, because a call-back in there
 * may stop the composite itself. RepeatForever has no length to take a fraction of, so it works on
 * step() instead.
 */
#include "engine/core/CompositeActions.h"

#include <algorithm>

namespace engine {

namespace {
// Runs a member action to its end.
void finish(FiniteTimeAction* a) {
    // Progress 1 is applied even when a long frame jumped past the member, so its end state is not
    // lost.
    a->update(1);
    a->stop();
}
}  // namespace

// ---- Sequence ----

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double start = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        // Durations 1, 0 and 2 give starts 0, 1 and 1, and a total of 3.
        starts_.push_back(start);
        start += a->getDuration();
    }
    return initWithDuration(start);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    nextStarted_ = false;
}

void Sequence::update(float t) {
    double now = t >= 1 ? duration_ : t * duration_;
    while (next_ < actions_.size()) {
        FiniteTimeAction* a = actions_[next_].get();
        double start = starts_[next_], d = a->getDuration();
        // The float t can land just short of a boundary, hence the tolerance.
        if (t < 1 && now + kTimeEpsilon < start) break;
        if (!nextStarted_) {
            a->startWithTarget(target_);
            nextStarted_ = true;
        }
        // With durations 1, 0 and 2, t = 0.5 gives now = 1.5: the first two members finish in this
        // call and the third gets (1.5 - 1) / 2 = 0.25.
        if (t >= 1 || now + kTimeEpsilon >= start + d) {
            // Moving on before finish() keeps a stop() made by a call-back from stopping this
            // member twice.
            ++next_;
            nextStarted_ = false;
            finish(a);
            // A member's call-back may have stopped us (its node stopped all actions or went away).
            if (stopped_) return;
        } else {
            a->update(float((now - start) / d));
            break;
        }
    }
}

void Sequence::stop() {
    // Earlier members were stopped by finish() and later ones have not started, so at most one
    // needs stopping.
    if (nextStarted_ && next_ < actions_.size()) actions_[next_]->stop();
    nextStarted_ = false;
    ActionInterval::stop();
}

// ---- Spawn ----

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    double longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        members_.push_back({RefPtr<FiniteTimeAction>(a)});
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& m : members_) {
        m.finished = false;
        m.action->startWithTarget(target);
    }
}

void Spawn::update(float t) {
    double now = t >= 1 ? duration_ : t * duration_;
    for (auto& m : members_) {
        if (m.finished) continue;
        double d = m.action->getDuration();
        if (t >= 1 || now + kTimeEpsilon >= d) {
            // Set before finish(), so that a re-entrant stop() passes this member over.
            m.finished = true;
            finish(m.action.get());
        } else {
            m.action->update(float(now / d));
        }
        if (stopped_) return;
    }
}

void Spawn::stop() {
    for (auto& m : members_)
        if (!m.finished) m.action->stop();
    ActionInterval::stop();
}

// ---- Repeat ----

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerStarted_ = false;
}

void Repeat::update(float t) {
    double d = inner_->getDuration();
    double now = t >= 1 ? duration_ : t * duration_;
    while (done_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        // Three rounds of 0.5 last 1.5; t = 0.8 gives now = 1.2, so two rounds end here and the
        // third gets (1.2 - 1) / 0.5 = 0.4.
        if (t >= 1 || now + kTimeEpsilon >= (done_ + 1) * d) {
            ++done_;
            innerStarted_ = false;
            finish(inner_.get());
            if (stopped_) return;
        } else {
            inner_->update(float((now - done_ * d) / d));
            break;
        }
    }
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

// ---- RepeatForever ----

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    double d = inner_->getDuration();
    // Several short rounds may fit into one long frame; an instant action runs once a frame.
    for (int round = 0; round < 1000 && inner_->isDone() && !stopped_; ++round) {
        auto* timed = dynamic_cast<ActionInterval*>(inner_.get());
        // An elapsed time of 0.25 in a round of 0.1 hands 0.15 to the next round; an action
        // without a timer hands on nothing.
        double over = timed ? timed->getElapsed() - d : 0;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (d <= kTimeEpsilon) break;
        inner_->step(float(std::max(0.0, over)));
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace engine
