#pragma once
// The back curves on their own (progress 0..1 in, reshaped progress out), for eased actions and for
// scene timelines. Header-only, so that the asset generator's plain build of the scene documents
// draws previews with the very curves the game plays.

namespace engine {

inline constexpr float kBackOvershoot = 1.70158f;

inline float easeBackIn(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

inline float easeBackOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

}  // namespace engine
