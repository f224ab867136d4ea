/*
 * Each class pairs a static create, which builds through engine::create and so returns an
 * autoreleased object, with an init that stores what the action needs and an update that has the
 * effect. A caller that keeps an action past the next pool drain must retain it, as
 * Node::runAction does through its list.
 */
#pragma once
// Actions that act once, at their first step.
#include <functional>

#include "engine/core/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn) { return engine::create<CallFunc>(std::move(fn)); }
    // Succeeds even with an empty function; update then does nothing.
    bool init(std::function<void()> fn) {
        fn_ = std::move(fn);
        return true;
    }
    void update(float t) override;

private:
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create() { return engine::create<Show>(); }
    bool init() { return true; }
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create() { return engine::create<Hide>(); }
    bool init() { return true; }
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create() { return engine::create<ToggleVisibility>(); }
    bool init() { return true; }
    void update(float t) override;
};

// Removes the node from its parent, with clean-up.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create() { return engine::create<RemoveSelf>(); }
    bool init() { return true; }
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 p) { return engine::create<Place>(p); }
    bool init(Vec2 p) {
        position_ = p;
        return true;
    }
    void update(float t) override;

private:
    // In the space of the target's parent, like any node position.
    Vec2 position_;
};

}  // namespace engine
