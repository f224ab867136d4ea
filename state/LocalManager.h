#pragma once
// Where the game meets the stored settings: applies them at start-up, writes the sound switch back.
class LocalManager {
public:
    static LocalManager* getInstance();
    // Opens every level and applies the stored sound switch (default on).
    void onReadLocal();
    void onWriteLocal_Sound();

private:
    LocalManager() = default;
};
