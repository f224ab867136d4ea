/*
 * Exercises the SDL_mixer backend with generated sound files and real waiting, since playback runs
 * on its own clock. The suite writes its files once; each test then points the resource search at
 * them, opens a mixer on the dummy output and hands it to AudioEngine. Tests play through that
 * interface and use the raw mixer pointer to look at the effect cache. Sounds that must end by
 * themselves are polled with eventually(), because their end cannot be stepped to.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SoundFiles.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The real mixer on SDL's dummy output, which consumes sound in real time without a device.
class MixerAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on at the same time out of each other's folder.
        folder = new fs::path(fs::temp_directory_path() / ("quiltora-audio-" + std::to_string(::getpid())));
        fs::create_directories(*folder / "sound");
        engine::testing::writeToneWav(*folder / "sound" / "blip.wav", 0.05);
        engine::testing::writeToneWav(*folder / "sound" / "hum.wav", 0.3);
        engine::testing::writeToneMp3(*folder / "sound" / "tune.mp3", 1.0);
        // Long enough to be still playing when checked right after it starts, even on a loaded machine.
        engine::testing::writeToneMp3(*folder / "sound" / "click.mp3", 1.0);
        // The text starts like an ID3 tag but holds no audio, so the file is found and then fails
        // to decode.
        std::ofstream(*folder / "sound" / "broken.mp3") << "ID3 this is not an mp3 at all";
    }
    static void TearDownTestSuite() {
        fs::remove_all(*folder);
        delete folder;
    }
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        Resources::instance().setRoot(folder->string());
        Resources::instance().clearSearchPaths();
        // Both "blip.wav" and "sound/blip.wav" now lead to the same file, one through this path
        // and one from the root.
        Resources::instance().addSearchPath("sound");
        auto opened = SdlMixerAudio::open();
        ASSERT_NE(opened, nullptr) << "the dummy output always opens";
        // The raw pointer is taken before the move, which leaves `opened` empty. AudioEngine owns
        // the mixer from then on, so the pointer is for use within the test body.
        mixer = opened.get();
        AudioEngine::install(std::move(opened));
    }
    void TearDown() override { AudioEngine::install(nullptr); }

    // Waits, in real time, until `done` holds; the bound only keeps a broken mixer from hanging the
    // test, far above what the sounds here last even on a loaded machine.
    template <class Condition>
    static bool eventually(Condition done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            // The condition is tested before the deadline, so one that already holds succeeds
            // without any wait.
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static inline fs::path* folder = nullptr;
    SdlMixerAudio* mixer = nullptr;
};
}  // namespace

TEST(MixerAudioWithoutADevice, FallsBackToSilenceWithOneLogLine) {
    // ALSA on a sound card that does not exist, whatever this machine has.
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("AUDIODEV", "hw:99", 1);
    ::testing::internal::CaptureStderr();
    // The environment must be set and the capture started before this call, which picks the driver
    // and writes the log line.
    auto audio = SdlMixerAudio::open();
    std::string log = ::testing::internal::GetCapturedStderr();
    ::unsetenv("AUDIODEV");
    EXPECT_EQ(audio, nullptr);
    // Counting newlines catches a repeated message as well as a missing one.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("plays in silence"), std::string::npos) << log;
}

TEST_F(MixerAudio, PlaysMp3MusicAndControlsIt) {
    auto& audio = AudioEngine::instance();
    // Confirms that the mixer is installed, so the checks below are not answered by the recording
    // backend.
    EXPECT_EQ(RecordingAudio::installed(), nullptr);
    audio.playMusic("tune.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.setMusicVolume(0);
    EXPECT_TRUE(audio.isMusicPlaying()) << "silent is not stopped";
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(MixerAudio, MissingOrUndecodableFilesPlayNothingAndTheirIdsStop) {
    auto& audio = AudioEngine::instance();
    // Gives the first bad file a running track to stop; later rounds start with no music.
    audio.playMusic("tune.mp3", true);
    // In turn: a file that does not exist, one that cannot be decoded, a path that climbs out of
    // the root, and an empty name.
    for (const char* file : {"nothing-here.mp3", "broken.mp3", "../escape.mp3", ""}) {
        SCOPED_TRACE(file);
        audio.playMusic(file, true);
        EXPECT_FALSE(audio.isMusicPlaying()) << "the old track stopped, the new one never started";
        AudioId id = audio.playEffect(file, true);
        // Even a failed start returns a non-zero id, so the caller can query or stop it like any
        // other.
        EXPECT_NE(id, 0u);
        EXPECT_FALSE(audio.isEffectPlaying(id));
        audio.stopEffect(id);
    }
    // Failed loads must not leave entries behind in the cache.
    EXPECT_EQ(mixer->cachedEffectCount(), 0u);
}

TEST_F(MixerAudio, EffectsPlayOnceOrLoopUntilTheirIdIsStopped) {
    auto& audio = AudioEngine::instance();
    AudioId blip = audio.playEffect("blip.wav");
    AudioId mp3 = audio.playEffect("click.mp3");
    // The blip gets no such check, as its 0.05 s could be over before the test asks.
    EXPECT_TRUE(audio.isEffectPlaying(mp3));
    ASSERT_TRUE(eventually([&] { return !audio.isEffectPlaying(blip) && !audio.isEffectPlaying(mp3); }))
        << "effects played once end by themselves";

    // The loops reuse the channels the finished effects had; the old ids must not reach them.
    AudioId hum = audio.playEffect("hum.wav", true);
    AudioId pitchedHum = audio.playEffect("hum.wav", true, 0.25f, -1, 0.5f);
    AudioId fastBlip = audio.playEffect("blip.wav", true, 4, 1, 1);
    // These ids belong to finished effects. If they were matched by channel alone, stopping them
    // would silence the new loops.
    audio.stopEffect(blip);
    audio.stopEffect(mp3);
    // Longer than the 0.3 s hum and the 0.05 s blip, so a sound that failed to loop would have
    // ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(audio.isEffectPlaying(hum)) << "a loop outlasts its file";
    EXPECT_TRUE(audio.isEffectPlaying(pitchedHum));
    EXPECT_TRUE(audio.isEffectPlaying(fastBlip));

    audio.stopEffect(hum);
    EXPECT_FALSE(audio.isEffectPlaying(hum));
    EXPECT_TRUE(audio.isEffectPlaying(pitchedHum));
    // The volume is changed while two loops are still running, and stopping must work as before.
    audio.setEffectsVolume(0.3f);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(pitchedHum));
    EXPECT_FALSE(audio.isEffectPlaying(fastBlip));
}

TEST_F(MixerAudio, EffectsAreCachedByPathAndPurgingKeepsWhatPlays) {
    auto& audio = AudioEngine::instance();
    audio.playEffect("blip.wav");
    audio.playEffect("sound/blip.wav");  // the same file by another name
    AudioId hum = audio.playEffect("hum.wav", true);
    // Three plays but two files: both names of the blip share one entry.
    EXPECT_EQ(mixer->cachedEffectCount(), 2u);
    // An effect that is still sounding survives a purge, so the purge is repeated until the blip
    // has ended and just the hum remains.
    ASSERT_TRUE(eventually([&] {
        audio.purgeEffectCache();
        return mixer->cachedEffectCount() == 1;
    })) << "the short effect is let go once it has ended, the loop is kept";
    EXPECT_TRUE(audio.isEffectPlaying(hum));

    // The loop has to stop first, since a purge keeps whatever is playing.
    audio.stopAllEffects();
    Director::getInstance()->purgeCachedData();  // the engine's "drop cached resources"
    EXPECT_EQ(mixer->cachedEffectCount(), 0u);
}
