#pragma once
// The game's one background track, its effects and looping effects, and the player's sound switch.
#include <cstdint>
#include <string>
#include <vector>

// One looping effect that is playing.
struct LOOPEFFECT {
    std::string name;  // the file as the caller gave it
    uint32_t soundId = 0;
};

class SoundManager {
public:
    static SoundManager* getInstance();

    virtual bool getSoundFlag() const { return soundFlag; }
    virtual void setSoundFlag(bool on) { soundFlag = on; }

    // Restarts the background track from the beginning; silent while sound is off.
    void onPlayBgSound(const std::string& file);
    void onPlayEffect(const std::string& file);
    void playClickToolDouDou();
    void onPlayLoopEffect(const std::string& file);
    // Stops the first loop of that file; a file started twice needs two stops.
    void onStopLoopEffect(const std::string& file);
    void onStopAllLoopEffect();
    void onStopAllEffect();
    // The player's switch: both store it.
    void onStopSound();
    void onPlaySound();
    // Around a rewarded video.
    void onStopBgSoundAD();
    void onPlayBgSoundAD();

    const std::vector<LOOPEFFECT>& getLoopEffects() const { return loopEffects; }

private:
    SoundManager() = default;
    virtual ~SoundManager() = default;
    bool soundFlag = true;
    std::vector<LOOPEFFECT> loopEffects;
};
