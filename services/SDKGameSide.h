#pragma once
// The parts of the game that the host bridge moves but does not own: the main layer it lifts above
// the banner, the background music it pauses for an advert, and the lock manager's rewarded-video
// state. Kept behind one small interface so that the bridge sits below the app in the build; the app
// installs the real side at start-up (AppGameSide).
#include <memory>

class SDKGameSide {
public:
    virtual ~SDKGameSide() = default;

    // The main layer's vertical position: the banner height while a banner shows, 0 otherwise.
    virtual void setMainLayerPositionY(float y) = 0;
    virtual void onStopBgSoundAD() = 0;
    virtual void onPlayBgSoundAD() = 0;
    virtual bool getRewardVideoSuccess() = 0;
    virtual void setRewardVideoSuccess(bool ready) = 0;
    // The rewarded video closed; `watched` when it ran to the end.
    virtual void onRewardVideoClose(bool watched) = 0;

    // For the rest of the run; null leaves the bridge without a game side (its steps are skipped).
    static void install(std::unique_ptr<SDKGameSide> side);
    static SDKGameSide* current();
};
