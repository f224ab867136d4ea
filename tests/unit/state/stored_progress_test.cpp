/*
 * Starts the game over prepared settings and checks what start-up makes of them: the sound switch,
 * the music volume, the open levels and the buttons on the bar. A later run is imitated within one
 * process by resetting the director, reading the settings file again and starting once more.
 * Because the managers survive this, a value seen after a start proves something only if it
 * differed before or was set by the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/unit/app/GameFixture.h"
#include "tests/unit/app/ShellProbes.h"
#include "app/layers/ButtonLayer.h"
#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/SettingsFormat.h"
#include "state/map/MapManager.h"
#include "state/map/MapView.h"

using namespace engine;
using namespace game::testing;

namespace {
// Each test starts the game itself, after preparing what the previous run left behind.
class StoredProgress : public GameFixture {
protected:
    // Returning false keeps the fixture from starting the game, so a test can prepare files and
    // managers first.
    bool launch() override { return false; }
    void start() { AppDelegate().applicationDidFinishLaunching(); }
    // A new run over the same settings folder. The managers and layers of this process stay, as in
    // any run of the binary; what start-up reads is read again from the file.
    void restart() {
        // All of this has to come before start(), which reads the settings and builds the scene.
        // The window size is given again because the director has just been reset.
        director()->reset();
        Settings::instance().reload();
        AudioEngine::install(nullptr);
        director()->setWinSize({1080, 1920});
        start();
    }
    void writeSettingsFile(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is in the
        // file before anyone reads it. Binary mode keeps the bytes as they are.
        std::ofstream(Settings::instance().getFilePath(), std::ios::binary) << text;
    }
    static SoundManager* sound() { return SoundManager::getInstance(); }
    static float volume() { return AudioEngine::instance().getMusicVolume(); }
    // Opens the fan on the map and reports whether it offers the music-off button.
    bool fanOffersMusicOff() {
        ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        ButtonLayer::getInstance()->onSetOn(nullptr);
        seconds(0.5);
        bool offered = barButton("mainbtn_music_off.png")->isVisible();
        // Exactly one of the two buttons may show.
        EXPECT_NE(offered, barButton("mainbtn_music_on.png")->isVisible());
        // Folds the fan again, so the next call starts from the same state.
        ButtonLayer::getInstance()->onSetOff(nullptr);
        seconds(0.5);
        return offered;
    }
};
}  // namespace

TEST_F(StoredProgress, AFirstRunHasSoundOnAndEveryLevelOpen) {
    // Levels and sound are set to the opposite of what is expected, so the values below can only
    // come from start-up.
    for (MAP_TYPE& level : MapManager::getInstance()->getLevels())
        level.open = false;
    sound()->setSoundFlag(false);
    start();
    EXPECT_TRUE(sound()->getSoundFlag());
    ASSERT_EQ(MapManager::getInstance()->getLevels().size(), 6u);
    for (int id = 1; id <= 6; ++id)
        EXPECT_TRUE(MapManager::getInstance()->getMap(id).open) << id;
    EXPECT_EQ(audio()->getMusicFile(), "sound/bg.mp3");
    EXPECT_FLOAT_EQ(volume(), 1);
    seconds(4);
    EXPECT_FALSE(fanOffersMusicOff());
}

TEST_F(StoredProgress, SoundSwitchedOffStaysOffInTheNextRun) {
    start();
    seconds(4);
    ScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
    ButtonLayer::getInstance()->onSetOn(nullptr);
    seconds(0.5);
    // The bar shows the button of the present state: while sound is on it is the music-on button,
    // and tapping it switches sound off.
    tap(worldPosition(barButton("mainbtn_music_on.png")));
    ASSERT_FALSE(sound()->getSoundFlag());

    restart();
    EXPECT_FALSE(sound()->getSoundFlag());
    // The music is still started, only at volume 0, so it can be turned up later.
    EXPECT_EQ(audio()->getMusicFile(), "sound/bg.mp3");
    EXPECT_FLOAT_EQ(volume(), 0);
    seconds(4);
    EXPECT_TRUE(fanOffersMusicOff());
    // Silent: a level tapped on the map plays no click.
    auto* map = dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode());
    ASSERT_NE(map, nullptr);
    audio()->resetCounts();
    for (Node* child : map->getUINode()->getChildren())
        if (child->getName() == "level" && child->getTag() == 1) tap(centreOf(child));
    seconds(0.4);
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_MAKEDOLL_SELECT);
    EXPECT_EQ(audio()->getEffectStarts("click_btn.mp3"), 0);
}

TEST_F(StoredProgress, WhatTheSettingsFileHoldsDecidesTheSoundAndADamagedFileIsRepairedAtTheNextWrite) {
    const std::string stored = encodeSettings({{"sound_flag", false}});
    // Drops everything from the last "end" on. The entry that says false is still in the text, but
    // an incomplete file does not count, so sound is on.
    const std::string cutOff = stored.substr(0, stored.rfind("end"));
    // Sound is off only where a complete file holds a real false. Anything else falls back to on,
    // even the number 0, which is not taken for false.
    struct Case {
        const char* what;
        std::string text;
        bool soundOn;
    } cases[] = {{"sound stored off", stored, false},
                 {"sound stored on", encodeSettings({{"sound_flag", true}}), true},
                 {"empty", "", true},
                 {"not a settings file", "\x01\x02 sound_flag=false\n", true},
                 {"cut off in the middle of a write", cutOff, true},
                 {"a number where the switch belongs", encodeSettings({{"sound_flag", 0}}), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written past the settings object, which learns of it only through the reload in
        // restart().
        writeSettingsFile(c.text);
        restart();
        EXPECT_EQ(sound()->getSoundFlag(), c.soundOn);
        EXPECT_FLOAT_EQ(volume(), c.soundOn ? 1 : 0);

        // Off is written first and on second, so both values are seen to reach the file whatever
        // it held before.
        sound()->onStopSound();
        EXPECT_EQ(storedSoundFlag(), false);
        sound()->onPlaySound();
        EXPECT_EQ(storedSoundFlag(), true);
    }
}
