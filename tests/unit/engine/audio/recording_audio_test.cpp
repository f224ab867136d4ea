/*
 * Checks the audio backend that notes what was asked of it instead of being listened to. Tests
 * drive it through the general AudioEngine interface and then read the outcome from the
 * RecordingAudio behind it. The last test reads the same record through the "audio" expectation
 * subject, which turns words into a probe and runs that probe against a driver. A new backend is
 * installed around each test, so counts, tracks and volumes do not carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/AudioExpectations.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/platform/ScriptRegistry.h"

using namespace engine;

namespace {
class RecordedAudio : public ::testing::Test {
protected:
    // Installing null brings in the default backend in its initial state.
    void SetUp() override { AudioEngine::install(nullptr); }
    void TearDown() override { AudioEngine::install(nullptr); }
    static AudioEngine& audio() { return AudioEngine::instance(); }
    // The dereference needs a recording backend to be the installed one, which the first test
    // asserts.
    static RecordingAudio& recorded() { return *RecordingAudio::installed(); }
};

// Audio probes read nothing from the driver.
class NoDriver : public ScriptContext {
public:
    // These stubs just satisfy the interface; each reports failure or does nothing.
    void runFrames(int) override {}
    bool fingerDown(Vec2, int) override { return false; }
    bool fingerMove(Vec2, int) override { return false; }
    bool fingerUp(Vec2, int) override { return false; }
    void cancelFingers() override {}
    Node* findNode(const std::string&, std::string&) override { return nullptr; }
    bool saveShot(const std::string&, std::string&) override { return false; }
    void recordExpectation(bool, const std::string&) override {}
    void print(const std::string&) override {}
    void fail(const std::string&) override {}
};
}  // namespace

TEST_F(RecordedAudio, RecordsTheBackgroundTrack) {
    ASSERT_NE(RecordingAudio::installed(), nullptr) << "the default backend records";
    audio().playMusic("sound/bg.mp3", true);
    EXPECT_EQ(recorded().getMusicFile(), "sound/bg.mp3");
    EXPECT_TRUE(recorded().isMusicLooping());
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_TRUE(recorded().isMusicPaused());
    audio().resumeMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    // A new track replaces the old one together with its looping flag.
    audio().playMusic("sound/other.mp3", false);
    EXPECT_FALSE(recorded().isMusicLooping());
    audio().stopMusic();
    // Stopping clears the file name, whereas pausing leaves the track in place.
    EXPECT_EQ(recorded().getMusicFile(), "");
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(RecordedAudio, VolumesAreClampedToZeroToOne) {
    const std::vector<std::pair<float, float>> cases = {
        {0.5f, 0.5f}, {-1, 0}, {3, 1}, {NAN, 0}, {INFINITY, 0}};
    for (auto [asked, kept] : cases) {
        SCOPED_TRACE(asked);
        audio().setMusicVolume(asked);
        EXPECT_EQ(audio().getMusicVolume(), kept);
        audio().setEffectsVolume(asked);
        EXPECT_EQ(audio().getEffectsVolume(), kept);
    }
}

TEST_F(RecordedAudio, CountsEffectStartsAndTracksLoopsById) {
    AudioId once = audio().playEffect("click_btn.mp3");
    AudioId firstLoop = audio().playEffect("jiandao.mp3", true);
    AudioId secondLoop = audio().playEffect("jiandao.mp3", true, 1.5f, -1, 0.5f);
    AudioId otherLoop = audio().playEffect("water.mp3", true);
    EXPECT_NE(once, 0u);
    // A set drops duplicates, so a size of 4 proves that no two ids are equal.
    EXPECT_EQ(std::set<AudioId>({once, firstLoop, secondLoop, otherLoop}).size(), 4u) << "ids are unique";
    EXPECT_EQ(recorded().getEffectStarts("click_btn.mp3"), 1);
    EXPECT_EQ(recorded().getEffectStarts("jiandao.mp3"), 2);
    EXPECT_EQ(recorded().getEffectStarts("never.mp3"), 0);
    EXPECT_FALSE(audio().isEffectPlaying(once)) << "an effect played once is over";

    // Two loops share this file name; stopping by id must end the first and leave the second.
    audio().stopEffect(firstLoop);
    audio().stopEffect(once);  // stopping a finished effect does nothing
    // The list holds one entry per running loop, so the file appears once now that one of its two
    // loops has ended.
    EXPECT_EQ(recorded().getLoopingEffects(), (std::vector<std::string>{"jiandao.mp3", "water.mp3"}));
    EXPECT_TRUE(audio().isEffectPlaying(secondLoop));

    // Start counts and running loops are separate records, and the reset clears just the first.
    recorded().resetCounts();
    EXPECT_EQ(recorded().getEffectStarts("jiandao.mp3"), 0);
    EXPECT_EQ(recorded().getLoopingEffects().size(), 2u) << "a reset keeps what plays now";
    audio().stopAllEffects();
    EXPECT_TRUE(recorded().getLoopingEffects().empty());
}

TEST_F(RecordedAudio, InstallingAfreshForgetsEverything) {
    audio().playMusic("sound/bg.mp3", true);
    audio().playEffect("click_btn.mp3");
    audio().setMusicVolume(0);
    // A second install in mid-test must drop the track, the counts and the changed volume, which
    // returns to 1.
    AudioEngine::install(nullptr);
    EXPECT_EQ(recorded().getMusicFile(), "");
    EXPECT_EQ(recorded().getEffectStarts("click_btn.mp3"), 0);
    EXPECT_EQ(audio().getMusicVolume(), 1);
}

TEST_F(RecordedAudio, DriverExpectationsReadTheRecording) {
    // The subject has to be registered before it can be looked up by name.
    registerAudioExpectations();
    const ExpectSubject* subject = ExpectSubjects::instance().find("audio");
    ASSERT_NE(subject, nullptr);
    NoDriver driver;
    // Reading takes two steps: the subject turns the words into a probe or fills in the error,
    // then the probe is run. If the words are refused, the test records a failure and an absent
    // value stands in, so an empty probe is not called.
    auto read = [&](std::vector<std::string> args) {
        std::string error;
        ExpectProbe probe = (*subject)(args, error);
        EXPECT_TRUE(probe) << error;
        return probe ? probe(driver) : ScriptValue::absent(error);
    };

    // With no track the answer is absent, which differs from an empty text.
    EXPECT_EQ(read({"music"}).kind, ScriptValue::Kind::Absent) << "no track yet";
    audio().playMusic("sound/bg.mp3", true);
    audio().setMusicVolume(0);
    audio().playEffect("doudou.mp3");
    audio().playEffect("doudou.mp3");
    audio().playEffect("jiandao.mp3", true);

    EXPECT_EQ(read({"music"}).str, "sound/bg.mp3");
    EXPECT_EQ(read({"volume"}).value, 0);
    EXPECT_EQ(read({"plays", "doudou.mp3"}).value, 2);
    // A looping effect counts as a single start, however long it goes on.
    EXPECT_EQ(read({"plays", "jiandao.mp3"}).value, 1);
    // The two plays of the other effect are not loops, so they do not count here.
    EXPECT_EQ(read({"loops"}).value, 1);

    // In turn: no words at all, a missing file name, a word too many, and an unknown query. Each
    // must give an empty probe and a message.
    for (const std::vector<std::string>& malformed :
         {std::vector<std::string>{}, {"plays"}, {"music", "extra"}, {"loudness"}}) {
        std::string error;
        EXPECT_FALSE((*subject)(malformed, error));
        EXPECT_FALSE(error.empty());
    }
}
