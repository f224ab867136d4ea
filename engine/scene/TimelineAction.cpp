#include "engine/scene/TimelineAction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EaseActions.h"
#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

float eased(TimelineEase ease, float t) {
    switch (ease) {
        case TimelineEase::Linear:
            return t;
        case TimelineEase::In:
            return t * t;
        case TimelineEase::Out:
            return 1 - (1 - t) * (1 - t);
        case TimelineEase::InOut:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TimelineEase::BackIn:
            return easeBackIn(t);
        case TimelineEase::BackOut:
            return easeBackOut(t);
        case TimelineEase::Step:
            return 0;
    }
    return t;
}

void write(Node& node, const TimelineTrack& track, const TimelineKey& key, Vec2 value) {
    switch (track.property) {
        case TimelineProperty::Position:
            node.setPosition(value);
            break;
        case TimelineProperty::Scale:
            node.setScale(value.x, value.y);
            break;
        case TimelineProperty::Rotation:
            node.setRotation(value.x);
            break;
        // Back eases overshoot; opacity cannot.
        case TimelineProperty::Opacity:
            node.setOpacity(uint8_t(std::lround(std::clamp(value.x, 0.0f, 255.0f))));
            break;
        case TimelineProperty::Visible:
            node.setVisible(value.x != 0);
            break;
        case TimelineProperty::Picture:
            // A missing picture keeps the one shown.
            if (auto* sprite = dynamic_cast<Sprite*>(&node)) sprite->setTexture(key.picture);
            break;
    }
}

}  // namespace

bool TimelineAction::init(std::shared_ptr<const SceneDocument> document, bool loop) {
    if (!document || !document->timeline) return false;
    document_ = std::move(document);
    loop_ = loop;
    return initWithDuration(timeline().duration / double(timeline().fps));
}

void TimelineAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bindings_.clear();
    for (const TimelineTrack& track : timeline().tracks) {
        Node* node = target;
        for (const std::string& name : track.target) {
            node = node->getChildByName(name);
            if (!node) break;
        }
        if (node) bindings_.push_back({&track, WeakRef<Node>(node), -2});
    }
    seek(0);
}

void TimelineAction::step(float dt) {
    if (!loop_ || timeline().duration <= 0) {
        ActionInterval::step(dt);
        return;
    }
    elapsed_ += dt;
    seek(float(std::fmod(elapsed_ * timeline().fps, double(timeline().duration))));
}

void TimelineAction::update(float t) {
    seek(t * float(timeline().duration));
}

bool TimelineAction::isDone() const {
    if (loop_ && timeline().duration > 0) return false;
    return ActionInterval::isDone();
}

void TimelineAction::seek(float frame) {
    frame_ = frame;
    for (Binding& b : bindings_)
        apply(b, frame);
}

void TimelineAction::apply(Binding& binding, float frame) {
    Node* node = binding.node.get();
    if (!node) return;
    const auto& keys = binding.track->keys;
    // The last key at or before the playhead; -1 before the first key.
    int k = int(std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const TimelineKey& key) { return f < float(key.frame); }) -
                keys.begin()) -
            1;
    const TimelineKey& from = keys[std::max(k, 0)];
    bool tweening = k >= 0 && k + 1 < int(keys.size()) && from.ease != TimelineEase::Step;
    if (!tweening) {
        if (binding.segment == k) return;
        binding.segment = k;
        write(*node, *binding.track, from, from.value);
        return;
    }
    binding.segment = k;
    const TimelineKey& to = keys[k + 1];
    float t = (frame - float(from.frame)) / float(to.frame - from.frame);
    write(*node, *binding.track, from, from.value + (to.value - from.value) * eased(from.ease, t));
}

}  // namespace engine
