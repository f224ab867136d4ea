#pragma once
// A silent backend that remembers what was asked to play, for tests and the headless driver. Names
// are recorded as the caller gave them; nothing is read from disk, so a start always counts.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class RecordingAudio : public AudioEngine {
public:
    // The installed backend if it is a recording one, else null.
    static RecordingAudio* installed();

    // The current track, "" when none was started or it was stopped.
    const std::string& getMusicFile() const { return musicFile_; }
    bool isMusicLooping() const { return musicLoops_; }
    bool isMusicPaused() const { return musicPaused_; }

    // How often `file` was started as an effect since this backend was installed or the counts reset.
    int getEffectStarts(const std::string& file) const;
    // The files of the looping effects playing now, in the order they started.
    std::vector<std::string> getLoopingEffects() const;
    // Starts the counts afresh; what is playing now stays as it is.
    void resetCounts() { starts_.clear(); }

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override { musicPaused_ = !musicFile_.empty(); }
    void resumeMusic() override { musicPaused_ = false; }
    // A track that does not loop is taken to play until it is stopped.
    bool isMusicPlaying() const override { return !musicFile_.empty() && !musicPaused_; }

    void stopEffect(AudioId id) override { loops_.erase(id); }
    void stopAllEffects() override { loops_.clear(); }
    // Effects played once are over at once; loops play until stopped.
    bool isEffectPlaying(AudioId id) const override { return loops_.count(id) != 0; }
    void purgeEffectCache() override {}

protected:
    void startEffect(const EffectStart& effect) override;

private:
    std::string musicFile_;
    bool musicLoops_ = false, musicPaused_ = false;
    std::map<std::string, int> starts_;
    std::map<AudioId, std::string> loops_;  // ids grow, so map order is start order
};

}  // namespace engine
