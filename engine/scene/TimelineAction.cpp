/*
 * Plays a timeline by binding each track to a node at the start and then turning elapsed time into
 * a frame number. Both ways of playing, looping in step and once through update, end in seek,
 * which samples every bound track and writes the result to its node.
 */
#include "engine/scene/TimelineAction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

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
            // Without the clamp, an overshoot to 280 would wrap to 24 in the eight-bit opacity.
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
    // Frames become seconds: 90 frames at 60 fps last 1.5.
    return initWithDuration(timeline().duration / double(timeline().fps));
}

void TimelineAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bindings_.clear();
    for (const TimelineTrack& track : timeline().tracks) {
        // An empty target path skips the loop and binds the track to the node the action runs on.
        Node* node = target;
        for (const std::string& name : track.target) {
            node = node->getChildByName(name);
            if (!node) break;
        }
        // The track pointer stays valid because document_ keeps the document alive. The -2 matches
        // no sampled key, not even the -1 before the first one, so the first apply always writes.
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
    // At 60 fps with 90 frames, 2 seconds give frame 120, which wraps to 30. The check above keeps
    // a zero duration out of fmod.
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
    TrackSample sample = sampleTrack(*binding.track, frame);
    // A held value is written once, when the playhead reaches its key.
    if (!sample.tweening && binding.segment == sample.key) return;
    // Recorded for tweened writes too. With keys at frames 0 and 10, the tween runs under key 0;
    // at frame 10 the sample is key 1, so the final value is still written once.
    binding.segment = sample.key;
    write(*node, *binding.track, *sample.from, sample.value);
}

}  // namespace engine
