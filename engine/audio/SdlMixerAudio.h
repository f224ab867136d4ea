#pragma once
// The desktop's audio: SDL_mixer on the default output device, MP3 and WAV among the formats.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudio : public AudioEngine {
public:
    // Opens the output device; null, with one log line, when there is none (the host then stays with a
    // silent backend).
    static std::unique_ptr<SdlMixerAudio> open();
    ~SdlMixerAudio() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;

    void stopEffect(AudioId id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(AudioId id) const override;
    void purgeEffectCache() override;
    std::size_t cachedEffectCount() const { return chunks_.size(); }

protected:
    void startEffect(const EffectStart& effect) override;
    void applyMusicVolume() override;
    void applyEffectsVolume() override;

private:
    SdlMixerAudio();
    // What one mixer channel plays now, or last played.
    struct Channel {
        AudioId id = 0;
        float gain = 1;
        Mix_Chunk* pitched = nullptr;  // a resampled copy this channel owns, for pitch other than 1
    };
    Mix_Chunk* chunkFor(const std::string& file);
    int channelOf(AudioId id) const;
    void applyChannelVolume(int channel);

    Mix_Music* music_ = nullptr;
    std::vector<uint8_t> musicBytes_;
    std::map<std::string, Mix_Chunk*> chunks_;  // by resolved path
    std::vector<Channel> channels_;
    int purgeHandler_ = 0;
};

}  // namespace engine
