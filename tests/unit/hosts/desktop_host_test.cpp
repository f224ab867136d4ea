// The desktop's stand-in for the Android host on the virtual clock: the banner strip, the advert
// overlays and what they report to the game, notices, links, photos, language and country.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "BridgeStage.h"
#include "engine/ui/Label.h"
#include "hosts/desktop/DesktopHostChannel.h"
#include "hosts/desktop/overlays/NoticeOverlay.h"
#include "hosts/desktop/overlays/RewardVideoOverlay.h"
#include "hosts/driver/NodeFacts.h"
#include "services/SDKManager.h"
#include "services/language/LanguageManager.h"
#include "state/DataManager.h"

namespace {
using hosts::DesktopHostChannel;
using Steps = std::vector<std::string>;

// Plays the desktop host against a stage with a game and a virtual clock, and checks both what the
// player sees and what the game is told. SetUp installs a DesktopHostChannel built from
// settings(), which derived fixtures override to change the locale, the links or the missing
// methods. The tests then call SDKManager or the channel itself, step time with seconds() and
// frames(), and look up overlays in the scene by name. What reached the game is read from events,
// the recorded touches, and from game->steps, whose order matters. Fixtures that need files or a
// PATH of their own prepare them before calling DesktopHost::SetUp.
class DesktopHost : public hosts::testing::BridgeStage {
protected:
    // settings() is virtual and is called here rather than in a constructor, so the override of a
    // derived fixture is the one used.
    void SetUp() override {
        BridgeStage::SetUp();
        HostChannel::install(std::make_unique<DesktopHostChannel>(settings()));
        recordTouches();
    }
    // Filled by position: banner height, methods the host lacks, privacy URL, locale, language,
    // country; the fields after these keep their defaults.
    virtual hosts::DesktopHostSettings settings() { return {"50", {}, "", "zh_CN.UTF-8", {}, {}}; }

    engine::Node* overlay(const std::string& name) const { return scene->getChildByName(name); }
    // The text of the notice showing now, or "" when there is none.
    std::string notice() const {
        engine::Node* shown = overlay("host_notice");
        if (!shown) return "";
        for (engine::Node* child : shown->getChildren())
            if (auto text = hosts::textOf(*child)) return *text;
        return "";
    }
    // One tap is a began and an ended with the same touch id at one point, so a tap that gets
    // through adds two entries to events. The frame after it gives anything put off to the next
    // frame time to happen.
    void tapAt(engine::Vec2 at) {
        auto& dispatcher = director()->getEventDispatcher();
        dispatcher.touchBegan(0, at);
        dispatcher.touchEnded(0, at);
        frames(1);
    }
    void tapCloseButton(const std::string& overlayName) {
        engine::Node* close = nullptr;
        for (engine::Node* card : overlay(overlayName)->getChildren())
            if (engine::Node* found = card->getChildByName("close")) close = found;
        ASSERT_TRUE(close);
        tapAt(hosts::worldCentre(*close));
    }
};

TEST_F(DesktopHost, TheBannerLoadsASecondAfterTheFirstWishAndShowsWhileTheGameWantsIt) {
    SDKManager::showBanner();
    seconds(DesktopHostChannel::kLoadSeconds - 0.05);
    EXPECT_FALSE(DataManager::getInstance()->getBannerSuccess());
    EXPECT_EQ(overlay("host_banner"), nullptr);
    seconds(0.1);
    EXPECT_TRUE(DataManager::getInstance()->getBannerSuccess());
    // 65 is the strip's 50 plus 15, the same 15 that getBannerHeight falls back to when the host
    // has no such method.
    EXPECT_EQ(game->mainLayerY, 65);
    engine::Node* strip = overlay("host_banner");
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->getContentSize().height, 50);
    EXPECT_EQ(strip->getPosition().y, 0);

    // Hiding keeps the node and switches its visibility, so the old pointer stays good and the
    // second show, with no time passed, brings back the same strip.
    SDKManager::hideBanner();
    EXPECT_FALSE(strip->isVisible());
    SDKManager::showBanner();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(overlay("host_banner"), strip);
}

TEST_F(DesktopHost, TheBannerStripKeepsItsTouchesFromTheGame) {
    SDKManager::showBanner();
    seconds(DesktopHostChannel::kLoadSeconds + 0.1);
    // The strip covers y 0 to 50, so y 10 is on it and y 60 just above it.
    tapAt({10, 10});
    tapAt({10, 60});
    SDKManager::hideBanner();
    tapAt({10, 10});
    ASSERT_EQ(events.size(), 4u) << "only the two taps off the shown strip reach the game";
    // Two taps make four events, so the began entries are at 0 and 2; rfind with position 0 tests
    // for a prefix.
    EXPECT_EQ(events[0].rfind("began 10,60", 0), 0u);
    EXPECT_EQ(events[2].rfind("began 10,10", 0), 0u);
}

TEST_F(DesktopHost, AnInterstitialTakesEveryTouchUntilItsCloseButtonIsTapped) {
    // A game listener that comes early among the game's own.
    int early = 0;
    auto* listener = engine::TouchListener::create();
    // Counts the touch and returns true to claim it, as the count is above 0 after the increment.
    // Lower priorities run first, so the overlay has to come before even -2000.
    listener->onTouchBegan = [&early](engine::Touch*, engine::Event*) { return ++early > 0; };
    director()->getEventDispatcher().addListenerWithFixedPriority(listener, -2000);

    SDKManager::showAmobInterstial();
    ASSERT_TRUE(overlay("host_interstitial"));
    tapAt({340, 512});
    tapAt({5, 5});
    EXPECT_EQ(early, 0);
    EXPECT_TRUE(events.empty());
    tapCloseButton("host_interstitial");
    EXPECT_EQ(overlay("host_interstitial"), nullptr);
    EXPECT_EQ(early, 0);
    tapAt({340, 512});
    EXPECT_EQ(early, 1);
}

TEST_F(DesktopHost, ARewardedVideoWatchedToTheEndReportsAFullViewing) {
    SDKManager::addRewardVideo();
    seconds(DesktopHostChannel::kLoadSeconds + 0.1);
    EXPECT_TRUE(game->videoReady);
    SDKManager::showRewardVideo();
    ASSERT_TRUE(overlay("host_reward_video"));
    tapAt({340, 100});
    EXPECT_TRUE(events.empty());
    // The tap has already run a frame of the video, so the margin of 0.2 s keeps this check before
    // the end; 0.3 s more then goes at least 0.1 s past it.
    seconds(hosts::RewardVideoOverlay::kWatchSeconds - 0.2);
    EXPECT_TRUE(overlay("host_reward_video"));
    seconds(0.3);
    EXPECT_EQ(overlay("host_reward_video"), nullptr);
    // The order counts: the music is back before the game hears how the video closed, and the last
    // step alone tells a full viewing from an early one.
    EXPECT_EQ(game->steps,
              (Steps{"video ready", "music stopped", "video used", "music resumed", "closed watched"}));
}

TEST_F(DesktopHost, ARewardedVideoClosedEarlyReportsNoReward) {
    SDKManager::addRewardVideo();
    seconds(DesktopHostChannel::kLoadSeconds + 0.1);
    SDKManager::showRewardVideo();
    seconds(1);
    tapCloseButton("host_reward_video");
    frames(1);
    EXPECT_EQ(overlay("host_reward_video"), nullptr);
    // Waits a whole viewing more, so that a timer left running by the closed video would add a
    // second report to the steps.
    seconds(hosts::RewardVideoOverlay::kWatchSeconds);
    EXPECT_EQ(game->steps,
              (Steps{"video ready", "music stopped", "video used", "music resumed", "closed early"}));
}

TEST_F(DesktopHost, AVideoIsShownOnceAndWithoutOneTheGameHearsAtOnceThatItClosed) {
    // No video was asked for, so nothing is loaded. The game still gets the full run of steps
    // ending in an early close, so its music is not left stopped.
    SDKManager::showRewardVideo();
    frames(1);
    EXPECT_EQ(overlay("host_reward_video"), nullptr);
    EXPECT_EQ(game->steps, (Steps{"music stopped", "video used", "music resumed", "closed early"}));

    // A second show of the one loaded video finds nothing left to play.
    SDKManager::addRewardVideo();
    seconds(DesktopHostChannel::kLoadSeconds + 0.1);
    SDKManager::showRewardVideo();
    tapCloseButton("host_reward_video");
    // Drops the steps of the viewing just closed, so the list below belongs to the second show
    // alone.
    game->steps.clear();
    SDKManager::showRewardVideo();
    frames(1);
    EXPECT_EQ(overlay("host_reward_video"), nullptr);
    EXPECT_EQ(game->steps, (Steps{"music stopped", "video used", "music resumed", "closed early"}));
}

TEST_F(DesktopHost, LinksOtherThanWebLinksAreNeverOpened) {
    // The game hands on only web links; the host checks again whatever reaches it.
    for (const char* target : {"file:///etc/passwd", "market://details?id=com.example", "-x"}) {
        // Called on the channel directly, past SDKManager, so the host's own check is what
        // answers. The last target looks like a command-line option rather than a link.
        HostChannel::current()->callVoid("onOpenOther", "(Ljava/lang/String;)V", {target});
        EXPECT_EQ(notice().rfind("Not opened", 0), 0u) << notice();
    }
}

TEST_F(DesktopHost, AnInstallationWithoutThePrivacyPageSaysSo) {
    SDKManager::onYinSiZhengCe();
    EXPECT_EQ(notice(), "The privacy policy is missing from this installation");
}

// An `xdg-open` of the test's own on the PATH that writes down what it was asked to open.
class DesktopHostOpening : public DesktopHost {
protected:
    // The page, the opener and the PATH are in place before the base SetUp installs the channel,
    // so the host meets them from its start.
    void SetUp() override {
        std::ofstream(page.path() / "privacy.html") << "<html>privacy</html>";
        std::filesystem::path opener = bin.path() / "xdg-open";
        // The target goes to opened.part first and is then renamed, so a reader that waits for
        // opened never sees half of it. mv is named by its full path because the PATH holds the
        // test's folder alone, and printf '%s' adds no newline, so the text can be compared
        // exactly.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (bin.path() / "opened.part").string()
                              << "\" && /bin/mv \"" << (bin.path() / "opened.part").string() << "\" \""
                              << opened().string() << "\"\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", bin.path().c_str(), 1);
        DesktopHost::SetUp();
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        DesktopHost::TearDown();
    }
    std::filesystem::path opened() const { return bin.path() / "opened"; }
    // What the opener was started with; it runs on its own, so this waits for it (10 s at most).
    std::string openedTarget() const {
        for (int i = 0; i < 1000 && !std::filesystem::exists(opened()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(opened());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string privacyFile() const { return (page.path() / "privacy.html").string(); }

    hosts::testing::TempFolder bin, page;
    std::string savedPath;
};

class DesktopHostWithItsPages : public DesktopHostOpening {
    hosts::DesktopHostSettings settings() override {
        // The last three are simulated adverts off, the installed privacy page and the game's own
        // page.
        return {"50", {}, "", "C", {}, {}, false, privacyFile(), "https://example.com/quiltora"};
    }
};

TEST_F(DesktopHostWithItsPages, ThePrivacyLabelOpensTheInstalledPage) {
    SDKManager::onYinSiZhengCe();
    EXPECT_EQ(openedTarget(), privacyFile());
    EXPECT_EQ(notice(), "");
}

TEST_F(DesktopHostWithItsPages, RatingOpensTheGamesOwnPage) {
    for (void (*rate)() : {&SDKManager::onCommon, &SDKManager::showCommon}) {
        // The file from the first round would otherwise end the wait at once and pass for the
        // second one's result. Removing a file that is not there is no error.
        std::filesystem::remove(opened());
        rate();
        EXPECT_EQ(openedTarget(), "https://example.com/quiltora");
    }
}

class DesktopHostWithAPrivacyUrl : public DesktopHostOpening {
    hosts::DesktopHostSettings settings() override {
        return {"50", {}, "https://example.com/privacy", "C", {}, {}, false, privacyFile(), ""};
    }
};

TEST_F(DesktopHostWithAPrivacyUrl, TheUrlWinsAndAGameWithoutAPageRatesNothingSilently) {
    SDKManager::onYinSiZhengCe();
    EXPECT_EQ(openedTarget(), "https://example.com/privacy");
    std::filesystem::remove(opened());
    // Lets a notice from the first half run out, so that one seen at the end would come from
    // rating.
    seconds(hosts::NoticeOverlay::kShownSeconds + 0.5);
    SDKManager::onCommon();
    SDKManager::showCommon();
    seconds(0.5);
    EXPECT_FALSE(std::filesystem::exists(opened()));
    EXPECT_EQ(notice(), "");
}

TEST_F(DesktopHost, TheHostSaysWhetherItHasAdverts) {
    HostChannel& host = *HostChannel::current();
    EXPECT_EQ(host.callString("getAdverts", "()Ljava/lang/String;"), "none");
    // Replaces the installed channel, so the next line asks current() again instead of using host,
    // which refers to the old one.
    HostChannel::install(std::make_unique<DesktopHostChannel>(
        hosts::DesktopHostSettings{"50", {}, "", "C", {}, {}, true, "", ""}));
    EXPECT_EQ(HostChannel::current()->callString("getAdverts", "()Ljava/lang/String;"), "simulated");
}

TEST_F(DesktopHost, LanguageAndCountryComeFromTheLocale) {
    // From zh_CN.UTF-8 the encoding is dropped, the underscore becomes a hyphen, and the part
    // after it is the country.
    EXPECT_EQ(SDKManager::getLanguage(), "zh-CN");
    EXPECT_EQ(SDKManager::getCountry(), "CN");
    EXPECT_EQ(SDKManager::getBannerHeight(), 65);
}

TEST_F(DesktopHost, PhotosGetFreshPathsUnderThePicturesFolderAndNoticesName) {
    hosts::testing::TempFolder pictures;
    const char* before = std::getenv("XDG_PICTURES_DIR");
    std::string saved = before ? before : "";
    setenv("XDG_PICTURES_DIR", pictures.path().c_str(), 1);
    HostChannel& host = *HostChannel::current();
    auto first = host.callString("getSDPictures", "()Ljava/lang/String;");
    auto second = host.callString("getSDPictures", "()Ljava/lang/String;");
    // The environment is restored ahead of the assertions, because a failed ASSERT returns from
    // the test at once.
    if (before)
        setenv("XDG_PICTURES_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_PICTURES_DIR");

    ASSERT_TRUE(first && second);
    std::filesystem::path path(*second);
    EXPECT_EQ(path.parent_path(), pictures.path() / "Quiltora");
    EXPECT_TRUE(std::filesystem::is_directory(path.parent_path()));
    EXPECT_EQ(path.filename().string().rfind("quiltora-", 0), 0u);
    EXPECT_EQ(path.extension(), ".png");
    EXPECT_NE(*first, *second);
    host.callVoid("savePrintScreen", "()V");
    // The host remembers the path it gave last, so the notice names the second photo.
    EXPECT_EQ(notice(), "Photo saved: " + *second);
    host.callVoid("sendEmailPrintScreen", "()V");
    EXPECT_EQ(notice(), "Photo saved, to attach to an e-mail: " + *second);
}

// A pictures folder where no photo can go gives the game no path, and the player a notice why.
TEST_F(DesktopHost, NoPhotoPathWithoutAWritablePicturesFolderAndANoticeSaysSo) {
    hosts::testing::TempFolder pictures;
    std::filesystem::path notAFolder = pictures.path() / "pictures";
    // A plain file cannot hold a folder, so making Quiltora inside it fails whatever rights the
    // user has.
    std::ofstream(notAFolder) << "a file where the folder should be";
    const char* before = std::getenv("XDG_PICTURES_DIR");
    std::string saved = before ? before : "";
    setenv("XDG_PICTURES_DIR", notAFolder.c_str(), 1);
    auto path = HostChannel::current()->callString("getSDPictures", "()Ljava/lang/String;");
    before ? setenv("XDG_PICTURES_DIR", saved.c_str(), 1) : unsetenv("XDG_PICTURES_DIR");
    // The host answers with an empty path; no answer at all would not equal "".
    EXPECT_EQ(path, "");
    EXPECT_EQ(notice(), "No photo: the folder " + (notAFolder / "Quiltora").string() + " cannot be written");
}

// The game's pattern is copied into the pictures folder under a fresh name and opened; with no opener
// on the PATH the notice says it was only saved.
TEST_F(DesktopHost, ASewingPatternIsKeptInThePicturesFolder) {
    hosts::testing::TempFolder pictures, bin;
    std::filesystem::path written = pictures.path() / "game.pdf";
    std::ofstream(written) << "%PDF-1.5 pattern";
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto before = saved("XDG_PICTURES_DIR"), path = saved("PATH");
    setenv("XDG_PICTURES_DIR", pictures.path().c_str(), 1);
    setenv("PATH", bin.path().c_str(), 1);
    bool had =
        HostChannel::current()->callVoid("onSewingPattern", "(Ljava/lang/String;)V", {written.string()});
    std::string first = notice();
    // The same pattern a second time, to check that it gets a name of its own.
    HostChannel::current()->callVoid("onSewingPattern", "(Ljava/lang/String;)V", {written.string()});
    std::string second = notice();
    for (auto [name, value] : {std::pair{"XDG_PICTURES_DIR", before}, std::pair{"PATH", path}})
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);

    EXPECT_TRUE(had);
    const std::string prefix = "Sewing pattern saved: ";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    ASSERT_EQ(second.rfind(prefix, 0), 0u) << second;
    std::filesystem::path kept(first.substr(prefix.size())), again(second.substr(prefix.size()));
    EXPECT_EQ(kept.parent_path(), pictures.path() / "Quiltora");
    EXPECT_EQ(kept.filename().string().rfind("quiltora-pattern-", 0), 0u);
    EXPECT_EQ(kept.extension(), ".pdf");
    EXPECT_NE(kept, again);
    std::ifstream in(kept);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "%PDF-1.5 pattern");
}

class DesktopHostWithoutBannerHeight : public DesktopHost {
    hosts::DesktopHostSettings settings() override { return {"50", {"getBannerHeight"}, "", "C", {}, {}}; }
};

TEST_F(DesktopHostWithoutBannerHeight, MissingMethodsFallBack) {
    // With the method missing there is no 50 to add, and 15 is left. The empty language and
    // country come from the locale "C", which names neither.
    EXPECT_EQ(SDKManager::getBannerHeight(), 15);
    EXPECT_EQ(SDKManager::getLanguage(), "");
    EXPECT_EQ(SDKManager::getCountry(), "");
}
}  // namespace

namespace {
// The window started with --lang and --country: they win over the locale, so a tester on any desktop
// can start the game in another language.
class DesktopHostWithLanguage : public DesktopHost {
protected:
    hosts::DesktopHostSettings settings() override { return {"50", {}, "", "en_US.UTF-8", "zh-Hant", {}}; }
};
}  // namespace

TEST_F(DesktopHostWithLanguage, TheGivenLanguageWinsOverTheLocale) {
    EXPECT_EQ(SDKManager::getLanguage(), "zh-Hant");
    EXPECT_EQ(SDKManager::getCountry(), "US") << "the country not given still comes from the locale";
}

namespace {
// A desktop in Brazilian Portuguese.
class DesktopHostInBrazil : public DesktopHost {
protected:
    hosts::DesktopHostSettings settings() override { return {"50", {}, "", "pt_BR.UTF-8", {}, {}}; }
};
}  // namespace

TEST_F(DesktopHostInBrazil, TheLocaleStartsTheGameInPortuguese) {
    EXPECT_EQ(SDKManager::getLanguage(), "pt-BR");
    // This setting takes the language from the host, so pt-BR has to be turned into one of the
    // game's own languages here.
    LanguageManager::getInstance()->setCurrentLanguage(LANGUAGE_FROM_DEVICE);
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_PUTAOYAYU);
}
