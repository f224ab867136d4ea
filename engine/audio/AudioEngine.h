#pragma once
// The game's sound: one background track and any number of effects. Files are resource names found
// through engine::Resources. A file that is missing or cannot be decoded plays nothing; the id an
// effect gets is valid to stop all the same. The backend is installed by the host: SDL_mixer on the
// desktop, the recording backend in tests and the headless driver. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Names one started effect; never 0, and not reused within a run.
using AudioId = uint32_t;

class AudioEngine {
public:
    // The installed backend; a silent recording backend until the host installs another.
    static AudioEngine& instance();
    // Replaces the backend; the old one stops everything and is destroyed. Null installs a fresh
    // recording backend.
    static void install(std::unique_ptr<AudioEngine> backend);

    virtual ~AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Stops the current track and starts `file` from its beginning.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while a track is sounding: started, not finished, stopped or paused.
    virtual bool isMusicPlaying() const = 0;
    // 0 (silent) to 1 (full); other values are clamped. Kept across track changes.
    void setMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }

    // Pitch 1 is the file's own speed (0.25 to 4); pan -1 is left, 0 centre, 1 right; gain 0 to 1
    // scales the effects volume.
    AudioId playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                       float gain = 1);
    virtual void stopEffect(AudioId id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool isEffectPlaying(AudioId id) const = 0;
    // Applies to playing effects too.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    // Lets go of decoded effects that are not playing.
    virtual void purgeEffectCache() = 0;

protected:
    AudioEngine() = default;
    struct EffectStart {
        AudioId id;
        std::string file;
        bool loop;
        float pitch, pan, gain;  // already within range
    };
    virtual void startEffect(const EffectStart& effect) = 0;
    virtual void applyMusicVolume() {}
    virtual void applyEffectsVolume() {}

private:
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    AudioId lastId_ = 0;
};

}  // namespace engine
