#pragma once
// Start-up: search paths, the root scene, stored progress, the five layers and the banner backdrop.
class GameMain {
public:
    void onRun();
};
