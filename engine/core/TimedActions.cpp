/*
 * Each action records its node's starting value in startWithTarget, then update sets the property
 * from that start and the progress t. Variants that aim at an absolute value or a factor first run
 * their base's start, then derive the delta or end from what the node has at that moment.
 */
#include "engine/core/TimedActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Whatever else moved the node since our last update is kept.
    start_ += target_->getPosition() - previous_;
    // Remembers what this action wrote, so the next update can tell a foreign move from its own.
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // A node at x 10 sent to x 50 gets a delta of 40. This replaces the zero delta given at init.
    delta_ = end_ - target->getPosition();
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    // The fraction of the current hop: with 2 jumps, t 0.25 gives 0.5, where the parabola below
    // peaks at exactly height_.
    float hop = std::fmod(t * jumps_, 1.0f);
    // A t past 1 would otherwise begin another hop; this ends on the ground.
    if (t >= 1.0f) hop = 0;
    float y = height_ * 4 * hop * (1 - hop);
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + Vec2(delta_.x * t, delta_.y * t + y);
    target_->setPosition(previous_);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Scale 2 with factor 1.5 ends at 3.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // Brought into -180..180 whatever the two angles are, so the turn is always the short one.
    diff_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float t) {
    target_->setRotation(start_ + diff_ * t);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    target_->setRotation(start_ + delta_ * t);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    float o = std::clamp(lerp(start_, end_, t), 0.0f, 255.0f);
    // Clamped first because a t outside 0..1 would overshoot the byte range and wrap in the cast.
    target_->setOpacity(uint8_t(std::lround(o)));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    auto channel = [t](uint8_t a, uint8_t b) {
        return uint8_t(std::lround(std::clamp(lerp(a, b, t), 0.f, 255.f)));
    };
    target_->setColor({channel(start_.r, end_.r), channel(start_.g, end_.g), channel(start_.b, end_.b)});
}

}  // namespace engine
