#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudio.h"

namespace engine {

namespace {
// Out-of-range values are clamped; NaN and infinities take the neutral value.
float within(float value, float low, float high, float neutral) {
    return std::isfinite(value) ? std::clamp(value, low, high) : neutral;
}

// Never destroyed: sounds may be asked for until the process ends.
AudioEngine*& installed() {
    static AudioEngine* backend = new RecordingAudio();
    return backend;
}
}  // namespace

AudioEngine& AudioEngine::instance() {
    return *installed();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> backend) {
    if (!backend) backend = std::make_unique<RecordingAudio>();
    delete installed();
    installed() = backend.release();
}

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = within(volume, 0, 1, 0);
    applyMusicVolume();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = within(volume, 0, 1, 0);
    applyEffectsVolume();
}

AudioId AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (++lastId_ == 0) ++lastId_;
    startEffect(
        {lastId_, file, loop, within(pitch, 0.25f, 4, 1), within(pan, -1, 1, 0), within(gain, 0, 1, 1)});
    return lastId_;
}

}  // namespace engine
