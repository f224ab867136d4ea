// The headless run's host: what it answers, what behaves as missing, what it counts, the script words
// that drive it, and the advert events reaching the game on the main thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "BridgeStage.h"
#include "hosts/headless/HeadlessHostChannel.h"
#include "hosts/headless/HostScriptWords.h"
#include "services/SDKManager.h"
#include "state/DataManager.h"

namespace {
using hosts::HeadlessHostChannel;
using hosts::HeadlessHostSettings;
using hosts::HostCallLog;
using hosts::testing::TempFolder;

// Puts a HeadlessHostChannel in place as the current HostChannel and reaches it in three ways:
// through SDKManager as the game does, by direct calls that name a method and its signature, and
// through script lines. The channel and the script words get the same call log, so a count checked
// by a script and one read from the log agree. Tests call install() before anything asks the host.
class HeadlessHost : public hosts::testing::BridgeStage {
protected:
    // Settings are filled by position: language, country, banner height as text, missing methods,
    // photos folder. Later tests rely on the defaults answering "US" and a height of 50. The
    // channel's ownership passes to HostChannel, so the returned reference is good until another
    // channel is installed.
    HostChannel& install(HeadlessHostSettings settings = {}) {
        HostChannel::install(std::make_unique<HeadlessHostChannel>(std::move(settings), log));
        hosts::registerHostScriptWords(log);
        return *HostChannel::current();
    }

    // Shared rather than owned by the channel, so a test can still read the counts after the
    // channel has been moved away.
    std::shared_ptr<HostCallLog> log = std::make_shared<HostCallLog>();
    TempFolder shots;
};

TEST_F(HeadlessHost, AnswersFromItsSettingsAndTheGameReadsThem) {
    install({"pt-BR", "BR", "72", {}, shots.path().string()});
    EXPECT_EQ(SDKManager::getLanguage(), "pt-BR");
    EXPECT_EQ(SDKManager::getCountry(), "BR");
    // The host answers the text "72" and SDKManager adds 15, giving 87.
    EXPECT_EQ(SDKManager::getBannerHeight(), 72 + 15);
}

TEST_F(HeadlessHost, MissingMethodsFailButTheirCallsAreStillCounted) {
    HostChannel& host = install({"en-US", "US", "50", {"getBannerHeight", "showBanner"}, "."});
    // With no answer from the host the height counts as 0, which leaves just the added 15.
    EXPECT_EQ(SDKManager::getBannerHeight(), 15);
    EXPECT_FALSE(host.callVoid("showBanner", "()V"));
    EXPECT_TRUE(host.callVoid("hideBanner", "()V"));
    EXPECT_EQ(log->count("getBannerHeight"), 1);
    EXPECT_EQ(log->count("showBanner"), 1);
    EXPECT_EQ(log->count("hideBanner"), 1);
}

TEST_F(HeadlessHost, OnlyTheBridgesOwnMethodsAndSignaturesAnswer) {
    HostChannel& host = install();
    // Name, signature and arguments must agree: the next two calls fail for a missing argument and
    // for a wrong signature.
    EXPECT_TRUE(host.callVoid("onOpenOther", "(Ljava/lang/String;)V", {"https://example.com"}));
    EXPECT_FALSE(host.callVoid("onOpenOther", "(Ljava/lang/String;)V", {}));
    EXPECT_FALSE(host.callVoid("onOpenOther", "()V"));
    EXPECT_FALSE(host.callVoid("getLanguage", "()Ljava/lang/String;"));  // not a void method
    EXPECT_FALSE(host.callString("showBanner", "()V"));
    EXPECT_FALSE(host.callString("getLanguage", "()I"));
    EXPECT_FALSE(host.callVoid("exit", "()V"));
    EXPECT_FALSE(host.callInt("getBannerHeight", "()I"));
    EXPECT_EQ(host.callString("getCountry", "()Ljava/lang/String;"), "US");
    // One accepted call and two refused ones: counting does not depend on the outcome, nor on the
    // name being known, as "exit" shows.
    EXPECT_EQ(log->count("onOpenOther"), 3);
    EXPECT_EQ(log->count("exit"), 1);
}

TEST_F(HeadlessHost, PhotoPathsAreFreshAbsolutePathsInTheShotsFolder) {
    // Neither of the two folder levels exists yet, so the channel has to make both before it hands
    // out a path.
    auto folder = shots.path() / "new" / "shots";
    HostChannel& host = install({"en-US", "US", "50", {}, folder.string()});
    auto first = host.callString("getSDPictures", "()Ljava/lang/String;");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (folder / "photo.png").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Not yet written (the game writes a frame later), and still not handed out twice.
    auto second = host.callString("getSDPictures", "()Ljava/lang/String;");
    EXPECT_EQ(*second, (folder / "photo-2.png").string());
    // This number was not handed out by the channel, so it has to look at the disk as well as at
    // its own earlier answers, and goes on to 4.
    std::ofstream(folder / "photo-3.png") << "taken by an earlier run";
    EXPECT_EQ(*host.callString("getSDPictures", "()Ljava/lang/String;"), (folder / "photo-4.png").string());
}

TEST_F(HeadlessHost, APhotosFolderThatCannotBeMadeGivesNoPath) {
    // A plain file stands where the path needs a folder, so creating "shots" below it fails.
    std::ofstream(shots.path() / "file") << "not a folder";
    HostChannel& host = install({"en-US", "US", "50", {}, (shots.path() / "file" / "shots").string()});
    // The call itself succeeds with an empty string; an empty optional would not compare equal
    // here.
    EXPECT_EQ(host.callString("getSDPictures", "()Ljava/lang/String;"), "");
}

TEST_F(HeadlessHost, HostEventsReachTheGameOnTheMainThreadInTheFrameAfterTheCommand) {
    install();
    const engine::ScriptCommand* command = engine::ScriptCommands::instance().find("host");
    ASSERT_TRUE(command);
    std::string error;
    engine::ScriptStep step = command->parse(engine::ScriptLine(1, "host video-ready"), error);
    ASSERT_TRUE(step) << error;
    hosts::ScriptDriver driver(out, ".", nullptr);
    // Running the step merely queues the event; the frame below delivers it.
    step(driver);
    EXPECT_FALSE(game->videoReady) << "handled before the frame";
    frames(1);
    EXPECT_TRUE(game->videoReady);
    // One entry shows that the event was handled once, and its id that this was on the thread
    // running the frames.
    ASSERT_EQ(game->threads.size(), 1u);
    EXPECT_EQ(game->threads[0], std::this_thread::get_id());
}

TEST_F(HeadlessHost, EachHostCommandDeliversItsEvent) {
    install();
    DataManager::getInstance()->setBannerVisible(true);
    ASSERT_TRUE(runScript("host video-ready\nhost video-complete\nhost video-closed\nhost banner-loaded\n"))
        << output;
    // The video lines take effect in script order: a completed video resumes the music and closes
    // as watched, a closed one resumes it and closes as early.
    EXPECT_EQ(game->steps, (std::vector<std::string>{"video ready", "music resumed", "closed watched",
                                                     "music resumed", "closed early"}));
    EXPECT_TRUE(DataManager::getInstance()->getBannerSuccess());
    // The default banner height of 50 plus the 15 that SDKManager adds.
    EXPECT_EQ(game->mainLayerY, 50 + 15);
}

TEST_F(HeadlessHost, ExpectHostCallsComparesTheCountSinceTheStart) {
    install();
    SDKManager::showBanner();
    SDKManager::hideBanner();
    SDKManager::showBanner();
    // A known method that was not called counts as 0 instead of being an error.
    EXPECT_TRUE(
        runScript("expect host calls showBanner == 2\nexpect host calls hideBanner >= 1\n"
                  "expect host calls getSDPictures == 0\n"))
        << output;
    EXPECT_FALSE(runScript("expect host calls showBanner == 3\n"));
    EXPECT_NE(output.find("FAIL line 1: expect host calls showBanner == 3 (seen 2)"), std::string::npos)
        << output;
}

TEST_F(HeadlessHost, MalformedHostLinesStopTheScriptBeforeAnythingRuns) {
    install();
    // The misspelled "showBaner" would pass "== 0" for ever if unknown names were let through, so
    // it has to be refused while parsing.
    for (const char* line : {"host", "host video-loaded", "host banner-loaded now", "expect host calls == 1",
                             "expect host calls showBaner == 0", "expect host showBanner == 1"}) {
        SCOPED_TRACE(line);
        // Clears the last case's text, so that the error found below belongs to this line.
        out.str("");
        // The first line is valid and would set the banner flag if it ran, so the flag staying
        // false shows that the whole script is parsed before its first step.
        EXPECT_FALSE(runScript(std::string("host banner-loaded\n") + line + "\n"));
        EXPECT_NE(output.find("ERROR line 2"), std::string::npos) << output;
        EXPECT_FALSE(DataManager::getInstance()->getBannerSuccess());
    }
}
}  // namespace
