/*
 * Poses a scene tree in place: each track is sampled at the frame and its value overwrites the
 * matching field of the node it targets, so where two tracks drive the same property the later one
 * wins.
 */
#include "assets/generator/SceneTimeline.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

using engine::TimelineProperty;

void applyTimeline(engine::SceneNodeDef& root, const engine::TimelineDef& timeline, float frame) {
    for (const auto& track : timeline.tracks) {
        engine::SceneNodeDef* node = engine::findSceneNode(root, track.target);
        // A track whose target is not found under the root is skipped and the rest still apply.
        if (!node) continue;
        engine::TrackSample v = engine::sampleTrack(track, frame);
        switch (track.property) {
            case TimelineProperty::Position:
                node->position = v.value;
                break;
            case TimelineProperty::Scale:
                node->scale = v.value;
                break;
            case TimelineProperty::Rotation:
                node->rotation = v.value.x;
                break;
            case TimelineProperty::Opacity:
                // Clamped before rounding, as the field is a byte: 300 gives 255 and 127.6 gives
                // 128.
                node->opacity = uint8_t(std::lround(std::clamp(v.value.x, 0.0f, 255.0f)));
                break;
            case TimelineProperty::Visible:
                node->visible = v.value.x != 0;
                break;
            case TimelineProperty::Picture:
                node->picture = v.from->picture;
                break;
        }
    }
}

}  // namespace assetgen
