#include "assets/generator/SceneTimeline.h"

#include <algorithm>

namespace assetgen {

namespace {

constexpr double kBackOvershoot = 1.70158;

// The value of a track at `frame`: numbers are interpolated, flags and pictures hold.
TimelineKey valueAt(const TimelineTrack& track, double frame) {
    const auto& keys = track.keys;
    if (frame <= keys.front().frame) return keys.front();
    if (frame >= keys.back().frame) return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const TimelineKey& k) { return f < k.frame; });
    const TimelineKey& from = *(next - 1);
    const TimelineKey& to = *next;
    bool holds = from.ease == "step" || track.property == "visible" || track.property == "picture";
    if (holds) return from;
    double t = easeFraction(from.ease, (frame - from.frame) / (to.frame - from.frame));
    TimelineKey mixed = from;
    for (std::size_t i = 0; i < mixed.numbers.size(); ++i)
        mixed.numbers[i] = from.numbers[i] + (to.numbers[i] - from.numbers[i]) * t;
    return mixed;
}

}  // namespace

double easeFraction(const std::string& ease, double t) {
    if (ease == "in") return t * t;
    if (ease == "out") return 1 - (1 - t) * (1 - t);
    if (ease == "inout") return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    if (ease == "backin") return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    if (ease == "backout") {
        double u = t - 1;
        return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    if (ease == "step") return 0;
    return t;
}

void applyTimeline(SceneNode& root, const Timeline& timeline, double frame) {
    for (const auto& track : timeline.tracks) {
        SceneNode* node = findByPath(root, track.target);
        if (!node) continue;
        TimelineKey v = valueAt(track, frame);
        if (track.property == "position")
            node->position = {v.numbers[0], v.numbers[1]};
        else if (track.property == "scale")
            node->scale = {v.numbers[0], v.numbers[1]};
        else if (track.property == "rotation")
            node->rotation = v.numbers[0];
        else if (track.property == "opacity")
            node->opacity = static_cast<int>(std::clamp(v.numbers[0], 0.0, 255.0) + 0.5);
        else if (track.property == "visible")
            node->visible = v.flag;
        else if (track.property == "picture")
            node->picture = v.picture;
    }
}

}  // namespace assetgen
