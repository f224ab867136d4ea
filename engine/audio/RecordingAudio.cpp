/*
 * Each effect start is counted in starts_, but only a looping one also enters loops_, where it
 * stays until stopped.
 */
#include "engine/audio/RecordingAudio.h"

namespace engine {

RecordingAudio* RecordingAudio::installed() {
    return dynamic_cast<RecordingAudio*>(&AudioEngine::instance());
}

int RecordingAudio::getEffectStarts(const std::string& file) const {
    auto it = starts_.find(file);
    // The look-up adds no entry for an unknown file.
    return it == starts_.end() ? 0 : it->second;
}

std::vector<std::string> RecordingAudio::getLoopingEffects() const {
    std::vector<std::string> files;
    for (const auto& [id, file] : loops_)
        files.push_back(file);
    return files;
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicLoops_ = loop;
    musicPaused_ = false;
}

void RecordingAudio::stopMusic() {
    musicFile_.clear();
    musicLoops_ = musicPaused_ = false;
}

void RecordingAudio::startEffect(const EffectStart& effect) {
    ++starts_[effect.file];
    // A one-shot is not entered, so isEffectPlaying is already false for it after the start.
    if (effect.loop) loops_[effect.id] = effect.file;
}

}  // namespace engine
