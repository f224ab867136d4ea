#pragma once
// Plays a scene document's timeline on a node tree made from the same document, from frame 0, once or
// looping. Track targets are looked up by name path from the node the action runs on when it starts;
// targets that are missing, or that go away while it plays, are skipped.
//
// Tweened values are written every frame; held values (before the first key, after the last, on
// "step" keys, and all of visible and picture) only when the playhead reaches their key, so a node the
// game hides stays hidden until the timeline's next key for it.
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

class TimelineAction : public ActionInterval {
public:
    // `document` must have a timeline.
    static TimelineAction* create(std::shared_ptr<const SceneDocument> document, bool loop) {
        return engine::create<TimelineAction>(std::move(document), loop);
    }
    bool init(std::shared_ptr<const SceneDocument> document, bool loop);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

    bool isLooping() const { return loop_; }
    int getDurationInFrames() const { return timeline().duration; }
    // The playhead, in frames from 0.
    float getCurrentFrame() const { return frame_; }

private:
    struct Binding {
        const TimelineTrack* track;
        WeakRef<Node> node;
        int segment;  // the key the playhead last applied from; -2 before anything was applied
    };

    const TimelineDef& timeline() const { return *document_->timeline; }
    void seek(float frame);
    void apply(Binding& binding, float frame);

    std::shared_ptr<const SceneDocument> document_;
    std::vector<Binding> bindings_;
    bool loop_ = false;
    float frame_ = 0;
};

}  // namespace engine
