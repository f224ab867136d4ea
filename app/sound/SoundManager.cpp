/*
 * Passes music and effects to AudioEngine according to soundFlag. Music is muted by volume and
 * keeps its track, while new effects are dropped when sound is off. Running loops are listed with
 * their engine ids, because callers stop them by file name.
 */
#include "app/sound/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "state/LocalManager.h"

using engine::AudioEngine;

SoundManager* SoundManager::getInstance() {
    static SoundManager* manager = new SoundManager();
    return manager;
}

void SoundManager::onPlayBgSound(const std::string& file) {
    auto& audio = AudioEngine::instance();
    audio.stopMusic();
    audio.playMusic(file, true);
    // The track is started even when muted, so onPlaySound only has to raise the volume.
    if (!soundFlag) audio.setMusicVolume(0);
}

void SoundManager::onPlayEffect(const std::string& file) {
    if (soundFlag) AudioEngine::instance().playEffect(file);
}

void SoundManager::playClickToolDouDou() {
    onPlayEffect("doudou.mp3");
}

void SoundManager::onPlayLoopEffect(const std::string& file) {
    // A loop asked for while sound is off is not remembered, so switching sound on later does not
    // start it.
    if (!soundFlag) return;
    loopEffects.push_back({file, AudioEngine::instance().playEffect(file, true)});
}

void SoundManager::onStopLoopEffect(const std::string& file) {
    for (auto it = loopEffects.begin(); it != loopEffects.end(); ++it) {
        if (it->name != file) continue;
        AudioEngine::instance().stopEffect(it->soundId);
        loopEffects.erase(it);
        // Leaves at once, as erase has invalidated the iterator.
        return;
    }
}

void SoundManager::onStopAllLoopEffect() {
    for (const LOOPEFFECT& loop : loopEffects)
        AudioEngine::instance().stopEffect(loop.soundId);
    loopEffects.clear();
}

void SoundManager::onStopAllEffect() {
    onStopAllLoopEffect();
    AudioEngine::instance().stopAllEffects();
}

void SoundManager::onStopSound() {
    soundFlag = false;
    AudioEngine::instance().stopAllEffects();
    // The loops end for good; onPlaySound brings back the music but not them.
    loopEffects.clear();
    AudioEngine::instance().setMusicVolume(0);
    LocalManager::getInstance()->onWriteLocal_Sound();
}

void SoundManager::onPlaySound() {
    soundFlag = true;
    AudioEngine::instance().setMusicVolume(1);
    LocalManager::getInstance()->onWriteLocal_Sound();
}

void SoundManager::onStopBgSoundAD() {
    if (soundFlag) AudioEngine::instance().setMusicVolume(0);
}

void SoundManager::onPlayBgSoundAD() {
    // The flag check keeps the end of a video from unmuting a game the player has silenced.
    if (soundFlag) AudioEngine::instance().setMusicVolume(1);
}
