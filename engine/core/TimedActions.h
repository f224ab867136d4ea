/*
 * Declares interval actions that move, jump, scale, turn, fade or tint a node, plus a plain delay.
 * The static create functions pass their arguments to engine::create, and init stores the goal and
 * hands the duration to initWithDuration. Start values are not known at that point:
 * startWithTarget reads them from the node, and update then works from both. The By variants take
 * a change relative to the node's state at the start, the To variants a final value.
 */
#pragma once
// Actions that change one property of their node over a duration.
#include "engine/core/Action.h"

namespace engine {

// Lets its duration pass without touching the node, since update does nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double d) { return engine::create<DelayTime>(d); }
    bool init(double d) { return initWithDuration(d); }
    void update(float) override {}
};

// Moves by a delta. Concurrent moves on one node add up: each update applies only its own share.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(double d, Vec2 delta) { return engine::create<MoveBy>(d, delta); }
    bool init(double d, Vec2 delta) {
        delta_ = delta;
        return initWithDuration(d);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // start_ is the path's origin, shifted whenever something else moves the node; previous_ is
    // the position this action set last.
    Vec2 delta_, start_, previous_;
};

// Moves to a fixed point by turning it into a delta when the action starts; the updates are
// MoveBy's, so moves made by others meanwhile are kept and shift the final position too.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(double d, Vec2 end) { return engine::create<MoveTo>(d, end); }
    bool init(double d, Vec2 end) {
        end_ = end;
        // The delta is a placeholder, as the node's position is only read at the start.
        return MoveBy::init(d, {});
    }
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// Hops `jumps` times of `height` while travelling by delta.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(double d, Vec2 delta, float height, int jumps) {
        return engine::create<JumpBy>(d, delta, height, jumps);
    }
    bool init(double d, Vec2 delta, float height, int jumps) {
        delta_ = delta;
        height_ = height;
        // At least one hop, so 0 or a negative count behaves as 1.
        jumps_ = jumps < 1 ? 1 : jumps;
        return initWithDuration(d);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // previous_ includes the height of the hop, so the arc is not mistaken for a move made by
    // something else.
    Vec2 delta_, start_, previous_;
    float height_ = 0;
    int jumps_ = 1;
};

// Hops to a fixed point, with the delta worked out at the start as in MoveTo.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(double d, Vec2 end, float height, int jumps) {
        return engine::create<JumpTo>(d, end, height, jumps);
    }
    bool init(double d, Vec2 end, float height, int jumps) {
        end_ = end;
        return JumpBy::init(d, {}, height, jumps);
    }
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// Scales both axes from their values at the start to the given ones; the one-number create uses
// the same value for both.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double d, float s) { return engine::create<ScaleTo>(d, s, s); }
    static ScaleTo* create(double d, float sx, float sy) { return engine::create<ScaleTo>(d, sx, sy); }
    bool init(double d, float sx, float sy) {
        endX_ = sx;
        endY_ = sy;
        return initWithDuration(d);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double d, float s) { return engine::create<ScaleBy>(d, s, s); }
    static ScaleBy* create(double d, float sx, float sy) { return engine::create<ScaleBy>(d, sx, sy); }
    bool init(double d, float sx, float sy) {
        byX_ = sx;
        byY_ = sy;
        // The factors passed on here only fill the end scale until startWithTarget replaces it
        // with start times factor.
        return ScaleTo::init(d, sx, sy);
    }
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
};

// Turns to an angle the short way round (at most 180 degrees).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(double d, float degrees) { return engine::create<RotateTo>(d, degrees); }
    bool init(double d, float degrees) {
        end_ = degrees;
        return initWithDuration(d);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // diff_ is the signed turn from start_, within -180..180.
    float end_ = 0, start_ = 0, diff_ = 0;
};

// Turns by the full signed amount without shortening it: 720 makes two whole turns, where RotateTo
// would take the short way.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(double d, float degrees) { return engine::create<RotateBy>(d, degrees); }
    bool init(double d, float degrees) {
        delta_ = degrees;
        return initWithDuration(d);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0, start_ = 0;
};

// Goes from the opacity the node has at the start, so a fade begun halfway through another
// continues from there without a jump.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(double d, uint8_t opacity) { return engine::create<FadeTo>(d, opacity); }
    bool init(double d, uint8_t opacity) {
        end_ = opacity;
        return initWithDuration(d);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t start_ = 255, end_ = 255;
};

// Only a factory: the result is a FadeTo to 255. It does not set the node to 0 first, so a node
// already opaque shows no change.
struct FadeIn {
    static FadeTo* create(double d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    static FadeTo* create(double d) { return FadeTo::create(d, 0); }
};

// Blends red, green and blue separately from the node's colour at the start.
class TintTo : public ActionInterval {
public:
    static TintTo* create(double d, Color3B c) { return engine::create<TintTo>(d, c); }
    bool init(double d, Color3B c) {
        end_ = c;
        return initWithDuration(d);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B start_, end_;
};

}  // namespace engine
