/*
 * Checks how SoundManager's on/off switch governs effects, loops and music. Two views are compared
 * throughout: the manager's own list of loops and what the audio back end reports as looping,
 * which have to agree after each start and stop. Switching off ends the loops for good but leaves
 * the music track in place at volume 0, so switching on only has to raise the volume. Screen
 * changes and rewarded videos act on the same state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "services/SDKManager.h"

using namespace engine;
using namespace game::testing;

namespace {
class Sound : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);  // past the logo's curtain, which stops every effect at its clear step
        // The switch belongs to a shared manager and several tests turn it off, so each test
        // begins by turning it on. The counts are reset last, so that nothing from start-up is
        // included.
        sound()->onPlaySound();
        audio()->resetCounts();
    }
    static SoundManager* sound() { return SoundManager::getInstance(); }
    static float volume() { return AudioEngine::instance().getMusicVolume(); }
    // Keeps the order in which the loops were started, which the tests rely on to tell which one a
    // stop has removed.
    static std::vector<std::string> loopNames() {
        std::vector<std::string> names;
        for (const LOOPEFFECT& loop : sound()->getLoopEffects())
            names.push_back(loop.name);
        return names;
    }
    using Files = std::vector<std::string>;
};
}  // namespace

TEST_F(Sound, WithSoundOffNothingStartsAndNoLoopIsRecorded) {
    sound()->onStopSound();
    sound()->onPlayEffect("click_btn.mp3");
    sound()->playClickToolDouDou();
    sound()->onPlayLoopEffect("jiandao.mp3");
    EXPECT_EQ(audio()->getEffectStarts("click_btn.mp3"), 0);
    EXPECT_EQ(audio()->getEffectStarts("doudou.mp3"), 0);
    EXPECT_EQ(audio()->getEffectStarts("jiandao.mp3"), 0);
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    // Stopping a loop that was never recorded must do nothing.
    sound()->onStopLoopEffect("jiandao.mp3");
    EXPECT_TRUE(audio()->getLoopingEffects().empty());

    sound()->onPlaySound();
    sound()->onPlayEffect("click_btn.mp3");
    sound()->playClickToolDouDou();
    EXPECT_EQ(audio()->getEffectStarts("click_btn.mp3"), 1);
    EXPECT_EQ(audio()->getEffectStarts("doudou.mp3"), 1);
}

TEST_F(Sound, AFileLoopedTwiceNeedsTwoStopsAndTheFirstStartedStopsFirst) {
    sound()->onPlayLoopEffect("jiandao.mp3");
    sound()->onPlayLoopEffect("shua.mp3");
    sound()->onPlayLoopEffect("jiandao.mp3");
    // Two entries share a file name, so only the sound id tells them apart. After the first stop
    // the list shrinks and this entry moves from index 2 to index 1.
    uint32_t second = sound()->getLoopEffects()[2].soundId;
    EXPECT_EQ(audio()->getLoopingEffects(), (Files{"jiandao.mp3", "shua.mp3", "jiandao.mp3"}));

    sound()->onStopLoopEffect("jiandao.mp3");
    EXPECT_EQ(loopNames(), (Files{"shua.mp3", "jiandao.mp3"}));
    EXPECT_EQ(sound()->getLoopEffects()[1].soundId, second);
    EXPECT_EQ(audio()->getLoopingEffects(), (Files{"shua.mp3", "jiandao.mp3"}));
    EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(second));

    sound()->onStopLoopEffect("jiandao.mp3");
    sound()->onStopLoopEffect("jiandao.mp3");  // nothing left of that file
    EXPECT_EQ(audio()->getLoopingEffects(), Files{"shua.mp3"});
    sound()->onStopAllLoopEffect();
    EXPECT_TRUE(audio()->getLoopingEffects().empty());
    EXPECT_TRUE(sound()->getLoopEffects().empty());
}

TEST_F(Sound, SwitchingSoundOffStopsAndForgetsRunningLoopsForGood) {
    sound()->onPlayLoopEffect("jiandao.mp3");
    sound()->onPlayLoopEffect("pentou.mp3");
    sound()->onStopSound();
    EXPECT_TRUE(audio()->getLoopingEffects().empty());
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    // Switching sound on again must not revive the loops: the list was emptied, so a caller has to
    // start them anew.
    sound()->onPlaySound();
    EXPECT_TRUE(audio()->getLoopingEffects().empty());
    EXPECT_TRUE(sound()->getLoopEffects().empty());
}

TEST_F(Sound, ARewardedVideoMutesTheMusicOnlyWhileSoundIsOn) {
    struct Case {
        bool soundOn;
        // With sound on, the volume goes 1, 0, 1. With sound off it has to stay 0 after the video
        // closes: restoring a fixed 1 there would bring the music back against the player's
        // setting.
        float during, after;
    } cases[] = {{true, 0, 1}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundOn);
        c.soundOn ? sound()->onPlaySound() : sound()->onStopSound();
        SDKManager::showRewardVideo();
        EXPECT_FLOAT_EQ(volume(), c.during);
        SDKManager::onRewardVideoClose(true);
        EXPECT_FLOAT_EQ(volume(), c.after);
    }
}

TEST_F(Sound, WithSoundOffAScreenChangeRestartsTheTrackSilentlyUntilSoundComesBack) {
    sound()->onStopSound();
    ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    // The track is started and set to loop even though sound is off; only the volume keeps it
    // silent. That is why onPlaySound can make it audible without another screen change.
    EXPECT_EQ(audio()->getMusicFile(), "sound/bg.mp3");
    EXPECT_TRUE(audio()->isMusicLooping());
    EXPECT_FLOAT_EQ(volume(), 0);
    sound()->onPlaySound();
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_TRUE(audio()->isMusicPlaying());
}

TEST_F(Sound, TheCurtainStopsEveryLoopAtItsClearStep) {
    sound()->onPlayLoopEffect("jiandao.mp3");
    ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    // The clear step comes at 0.3 s, so the checks at 0.25 s and 0.35 s lie on either side of it.
    // The loop has to survive the request itself and end only with that step.
    seconds(0.25);
    EXPECT_EQ(audio()->getLoopingEffects(), Files{"jiandao.mp3"});
    seconds(0.1);
    EXPECT_TRUE(audio()->getLoopingEffects().empty());
    EXPECT_TRUE(sound()->getLoopEffects().empty());
}
