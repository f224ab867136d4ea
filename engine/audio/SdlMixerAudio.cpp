#include "engine/audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>

#include "engine/audio/ResampledChunk.h"
#include "engine/core/Director.h"
#include "engine/core/FileRead.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// Far above the longest track the game plays.
constexpr std::size_t kMaxSoundBytes = 64 << 20;
constexpr int kChannels = 32;

int mixerVolume(float volume) {
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

// ALSA prints every step of a failed device look-up to stderr, a screenful on a machine without
// sound. While SDL looks for a device, ALSA's messages (if SDL uses ALSA at all) are dropped; the
// outcome is said in one line. The library stays loaded: SDL may hold it, and ALSA keeps its parsed
// configuration for the process.
class QuietAlsa {
public:
    QuietAlsa() {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa) setHandler_ = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&ignore);
    }
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);  // ALSA's own printing again
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void ignore(const char*, int, const char*, int, const char*, ...) {}
    SetHandler setHandler_ = nullptr;
};

bool openOutput() {
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Without the MP3 decoder the other formats still play.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open() {
    if (!openOutput()) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "no sound output (%s): the game plays in silence",
                    SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

SdlMixerAudio::SdlMixerAudio() : channels_(std::size_t(Mix_AllocateChannels(kChannels))) {
    applyMusicVolume();
    purgeHandler_ = Director::getInstance()->addPurgeHandler([this] { purgeEffectCache(); });
}

SdlMixerAudio::~SdlMixerAudio() {
    Director::getInstance()->removePurgeHandler(purgeHandler_);
    stopMusic();
    Mix_HaltChannel(-1);
    for (auto& channel : channels_)
        Mix_FreeChunk(channel.pitched);
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::playMusic(const std::string& file, bool loop) {
    stopMusic();
    std::string path = Resources::instance().resolve(file);
    // The mixer streams music from memory that must outlive it.
    if (path.empty() || !readFileBytes(path, musicBytes_, kMaxSoundBytes)) return;
    SDL_RWops* rw = SDL_RWFromConstMem(musicBytes_.data(), int(musicBytes_.size()));
    if (!rw || !(music_ = Mix_LoadMUS_RW(rw, 1))) {
        musicBytes_.clear();
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) stopMusic();
}

void SdlMixerAudio::stopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.clear();
}

void SdlMixerAudio::pauseMusic() {
    Mix_PauseMusic();
}
void SdlMixerAudio::resumeMusic() {
    Mix_ResumeMusic();
}
bool SdlMixerAudio::isMusicPlaying() const {
    return music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}
void SdlMixerAudio::applyMusicVolume() {
    Mix_VolumeMusic(mixerVolume(getMusicVolume()));
}

Mix_Chunk* SdlMixerAudio::chunkFor(const std::string& file) {
    std::string path = Resources::instance().resolve(file);
    if (path.empty()) return nullptr;
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!readFileBytes(path, bytes, kMaxSoundBytes)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // Every format the mixer decodes, despite the name; the chunk holds its own decoded samples.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk) chunks_[path] = chunk;
    return chunk;
}

void SdlMixerAudio::startEffect(const EffectStart& effect) {
    Mix_Chunk* chunk = chunkFor(effect.file);
    if (!chunk) return;
    Mix_Chunk* pitched = effect.pitch == 1 ? nullptr : resampleChunk(*chunk, effect.pitch);
    int channel = Mix_PlayChannel(-1, pitched ? pitched : chunk, effect.loop ? -1 : 0);
    if (channel < 0 || channel >= int(channels_.size())) {  // every channel busy: this one is dropped
        Mix_FreeChunk(pitched);
        return;
    }
    // The channel was free, so the copy it owned before is no longer being mixed.
    Mix_FreeChunk(channels_[channel].pitched);
    channels_[channel] = {effect.id, effect.gain, pitched};
    applyChannelVolume(channel);
    auto side = [&](float towards) {
        return Uint8(std::lround(255 * std::min(1.0f, 1 + towards * effect.pan)));
    };
    Mix_SetPanning(channel, side(-1), side(1));
}

int SdlMixerAudio::channelOf(AudioId id) const {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].id == id && Mix_Playing(int(c))) return int(c);
    return -1;
}

void SdlMixerAudio::stopEffect(AudioId id) {
    if (int channel = channelOf(id); channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
}

bool SdlMixerAudio::isEffectPlaying(AudioId id) const {
    return channelOf(id) >= 0;
}

void SdlMixerAudio::applyChannelVolume(int channel) {
    Mix_Volume(channel, mixerVolume(getEffectsVolume() * channels_[channel].gain));
}

void SdlMixerAudio::applyEffectsVolume() {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        applyChannelVolume(int(c));
}

void SdlMixerAudio::purgeEffectCache() {
    std::erase_if(chunks_, [&](const auto& entry) {
        for (std::size_t c = 0; c < channels_.size(); ++c)
            if (Mix_Playing(int(c)) && Mix_GetChunk(int(c)) == entry.second) return false;
        Mix_FreeChunk(entry.second);
        return true;
    });
}

}  // namespace engine
