#pragma once
// The bridge's game side in the running app: the main layer, the sound manager and the lock manager.
#include "services/SDKGameSide.h"

class AppGameSide : public SDKGameSide {
public:
    // Installs it as the bridge's game side; called once at start-up.
    static void install();

    void setMainLayerPositionY(float y) override;
    void onStopBgSoundAD() override;
    void onPlayBgSoundAD() override;
    bool getRewardVideoSuccess() override;
    void setRewardVideoSuccess(bool ready) override;
    void onRewardVideoClose(bool watched) override;
};
