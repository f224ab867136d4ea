// The host bridge's own rules: banner flags and layout, the rewarded-video cycle, fallbacks for a
// host without a method, and call-backs handed to the main thread.
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "services/OutsideLinks.h"
#include "services/SDKManager.h"
#include "services/language/LanguageManager.h"
#include "state/DataManager.h"
#include "tests/unit/engine/core/Stage.h"
#include "tests/unit/services/BridgeStandIns.h"

namespace {
using services_test::RecordingGameSide;
using services_test::ScriptedHost;

// "getAdverts" is not in this set, so the usual host of these tests is one that lacks it; the
// advert test at the end adds it case by case.
const std::set<std::string> kAllHostMethods = {"showBanner",
                                               "hideBanner",
                                               "getBannerHeight",
                                               "showChartBoostInterstitial",
                                               "showAdmobInterstitial",
                                               "addRewardVideo",
                                               "showRewardVideo",
                                               "showCommon",
                                               "onCommon",
                                               "onOpenOther",
                                               "onYinSiZhengCe",
                                               "getLanguage",
                                               "getCountry"};

class SDKManagerTest : public engine::testing::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        // Drops work still queued for the main thread, which would otherwise run in this test's
        // first frame and add steps to its record.
        engine::MainThread::instance().discard();
        DataManager::getInstance()->setBannerSuccess(false);
        DataManager::getInstance()->setBannerVisible(false);
        host = ScriptedHost::install();
        host->methods = kAllHostMethods;
        // The usual height in these tests: 50 from the host plus the fixed 15 gives the 65
        // expected below.
        host->answers["getBannerHeight"] = "50";
        game = RecordingGameSide::install();
        backdrop = engine::Node::create();
        // The banner code is handed no pointer to this node; it has to find it in the scene under
        // this name. It starts hidden, so a test can see it being shown.
        backdrop->setName("banner_bg");
        backdrop->setVisible(false);
        scene->addChild(backdrop);
    }
    void TearDown() override {
        HostChannel::install(nullptr);
        SDKGameSide::install(nullptr);
        Stage::TearDown();
    }

    ScriptedHost* host = nullptr;
    RecordingGameSide* game = nullptr;
    engine::Node* backdrop = nullptr;
};

TEST_F(SDKManagerTest, ShowBannerBeforeTheLoadOnlyRecordsTheWishAndTheLoadThenLiftsTheGame) {
    SDKManager::showBanner();
    EXPECT_TRUE(DataManager::getInstance()->getBannerVisible());
    // The host is asked to show the banner even before one has loaded; only the game's own layout
    // waits.
    EXPECT_EQ(host->count("showBanner"), 1);
    EXPECT_EQ(game->mainLayerMoves, 0);
    EXPECT_FALSE(backdrop->isVisible());

    // Now both conditions hold, wanted and loaded, so the layer moves to 65 and the backdrop
    // appears.
    SDKManager::onBannerSuccess();
    EXPECT_TRUE(DataManager::getInstance()->getBannerSuccess());
    EXPECT_EQ(game->mainLayerY, 65);
    EXPECT_TRUE(backdrop->isVisible());

    // A second report changes nothing: the height is not even asked again.
    SDKManager::onBannerSuccess();
    EXPECT_EQ(game->mainLayerMoves, 1);
    EXPECT_EQ(host->count("getBannerHeight"), 1);
}

TEST_F(SDKManagerTest, LoadWhileTheBannerIsNotWantedWaitsForTheNextShow) {
    // The same two conditions in the other order: the load is remembered but nothing moves until
    // the banner is wanted.
    SDKManager::onBannerSuccess();
    EXPECT_TRUE(DataManager::getInstance()->getBannerSuccess());
    EXPECT_EQ(game->mainLayerMoves, 0);
    EXPECT_FALSE(backdrop->isVisible());

    SDKManager::showBanner();
    EXPECT_EQ(game->mainLayerY, 65);
    EXPECT_TRUE(backdrop->isVisible());
}

TEST_F(SDKManagerTest, ShowingTwicePlacesTheLayerAtTheBannerHeightNotTwiceIt) {
    SDKManager::onBannerSuccess();
    SDKManager::showBanner();
    SDKManager::showBanner();
    // Both calls move the layer, but to an absolute position, so it stays at 65 and does not climb
    // to 130.
    EXPECT_EQ(game->mainLayerMoves, 2);
    EXPECT_EQ(game->mainLayerY, 65);
    EXPECT_EQ(host->count("showBanner"), 2);
}

TEST_F(SDKManagerTest, HideBannerPutsTheGameBackWhetherOrNotABannerLoaded) {
    SDKManager::onBannerSuccess();
    SDKManager::showBanner();
    SDKManager::hideBanner();
    EXPECT_FALSE(DataManager::getInstance()->getBannerVisible());
    EXPECT_TRUE(DataManager::getInstance()->getBannerSuccess());  // never set back
    EXPECT_EQ(game->mainLayerY, 0);
    EXPECT_FALSE(backdrop->isVisible());
    EXPECT_EQ(host->count("hideBanner"), 1);

    // Sets up the other half by hand: no banner loaded, yet the layer is off its place and the
    // backdrop is showing. Hiding must put both back without looking at the loaded flag.
    DataManager::getInstance()->setBannerSuccess(false);
    game->mainLayerY = 40;
    backdrop->setVisible(true);
    SDKManager::hideBanner();
    EXPECT_EQ(game->mainLayerY, 0);
    EXPECT_FALSE(backdrop->isVisible());
}

TEST_F(SDKManagerTest, BannerHeightIsTheHostsLeadingIntegerPlusFifteen) {
    struct Case {
        const char* text;
        int height;
    };
    // Leading blanks are skipped and reading stops at the first character that is no digit: "
    // 7px" gives 7 + 15 = 22 and "12.9" gives 12 + 15 = 27. Text without a number counts as 0. A
    // minus sign is honoured, so "-5" gives 10. The twenty-digit value ends at the largest int,
    // where adding 15 must not wrap round to a negative height.
    for (Case c : {Case{"50", 65}, Case{"", 15}, Case{"abc", 15}, Case{"  7px", 22}, Case{"12.9", 27},
                   Case{"-5", 10}, Case{"99999999999999999999", 2147483647}}) {
        host->answers["getBannerHeight"] = c.text;
        EXPECT_EQ(SDKManager::getBannerHeight(), c.height) << '"' << c.text << '"';
    }
    // A missing method and a missing host both count as height 0, which leaves the fixed 15.
    host->methods.erase("getBannerHeight");
    EXPECT_EQ(SDKManager::getBannerHeight(), 15);
    HostChannel::install(nullptr);
    EXPECT_EQ(SDKManager::getBannerHeight(), 15);
}

TEST_F(SDKManagerTest, EachRequestCallsItsHostMethodWithItsSignature) {
    // The recorded text is the method's name, its JNI signature and then the argument, if there is
    // one. In the signature "()V" takes nothing and returns nothing, and "Ljava/lang/String;"
    // stands for a string.
    struct Case {
        std::function<void()> request;
        const char* call;
    };
    const Case cases[] = {
        {SDKManager::showCBInterstial, "showChartBoostInterstitial ()V"},
        {SDKManager::showAmobInterstial, "showAdmobInterstitial ()V"},
        {SDKManager::addRewardVideo, "addRewardVideo ()V"},
        {SDKManager::showCommon, "showCommon ()V"},
        {SDKManager::onCommon, "onCommon ()V"},
        {SDKManager::onYinSiZhengCe, "onYinSiZhengCe ()V"},
        {[] { SDKManager::onOpenOther("https://example.com/details?id=x"); },
         "onOpenOther (Ljava/lang/String;)V https://example.com/details?id=x"},
        {[] { SDKManager::getLanguage(); }, "getLanguage ()Ljava/lang/String;"},
        {[] { SDKManager::getCountry(); }, "getCountry ()Ljava/lang/String;"},
    };
    for (const Case& c : cases) {
        host->calls.clear();
        c.request();
        // Compares the whole record, so an extra call fails the case just as a wrong one does.
        EXPECT_EQ(host->calls, std::vector<std::string>{c.call});
    }
}

// Links come from the publisher's list; whatever the host, only web links reach it.
TEST_F(SDKManagerTest, OnlyWebLinksAreHandedOnToTheHost) {
    // The 20 characters in front of the padding take this link over the limit; nothing else about
    // it is wrong.
    const std::string longLink = "https://example.com/" + std::string(OutsideLinks::kMaxLinkLength, 'a');
    const struct {
        std::string target;
        bool handedOn;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.a.b", true},
        {"HTTP://example.com:8080/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-oProxyCommand=touch /tmp/x", false},
        {"market://details?id=com.a.b", false},
        {"intent://x#Intent;end", false},
        {"https:///etc/passwd", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"", false},
        {longLink, false},
    };
    for (const auto& c : cases) {
        host->calls.clear();
        SDKManager::onOpenOther(c.target);
        // A refused link is dropped silently: the host gets no call at all, not even one with an
        // empty argument.
        EXPECT_EQ(host->calls.size(), c.handedOn ? 1u : 0u) << c.target;
    }
}

TEST_F(SDKManagerTest, AHostWithoutTheMethodIsSkippedAndTextFallsBackToEmpty) {
    host->answers["getLanguage"] = "zh-Hant";
    // Shows first that the scripted answer gets through. It stays scripted below, so the empty
    // text there can only come from the missing method.
    EXPECT_EQ(SDKManager::getLanguage(), "zh-Hant");
    host->methods.clear();
    host->calls.clear();
    // Must not fail for want of the host method: the wish is still recorded on the game's side.
    SDKManager::showBanner();  // the game-side steps still happen
    EXPECT_TRUE(DataManager::getInstance()->getBannerVisible());
    EXPECT_EQ(SDKManager::getLanguage(), "");
    EXPECT_EQ(SDKManager::getCountry(), "");
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(SDKManagerTest, RewardedVideoCycle) {
    EXPECT_FALSE(SDKManager::isRewardVideoLoader());
    SDKManager::onRewardVideoSuccess();
    EXPECT_TRUE(SDKManager::isRewardVideoLoader());

    SDKManager::showRewardVideo();
    EXPECT_FALSE(SDKManager::isRewardVideoLoader());  // a video is used once
    EXPECT_EQ(host->count("showRewardVideo"), 1);

    // Without a loaded video the request still goes to the host.
    SDKManager::showRewardVideo();
    // The game side takes its steps again as well, which is why "music stopped" and "video used"
    // appear twice in the record below.
    EXPECT_EQ(host->count("showRewardVideo"), 2);

    SDKManager::onRewardVideoClose(true);
    SDKManager::onRewardVideoClose(false);
    // The order within each event counts: the music stops before the video is marked as used, and
    // it resumes before the game hears how the video ended. True means watched to the end, false
    // means closed early.
    EXPECT_EQ(game->steps, (std::vector<std::string>{"video ready", "music stopped", "video used",
                                                     "music stopped", "video used", "music resumed",
                                                     "closed watched", "music resumed", "closed early"}));
}

// The interface language chosen from the device by the tag's first two letters, whatever the region;
// English for a language the game does not have.
TEST_F(SDKManagerTest, TheDeviceLanguageChoosesAnyOfTheGamesLanguages) {
    LanguageManager* language = LanguageManager::getInstance();
    struct Case {
        const char* tag;
        int chosen;
    };
    // Only the first two letters count, so "-" and "_" both work as separators and both Portuguese
    // tags give the same language. They are compared as lower case: "ZH" falls back to English, as
    // do the single letter "z" and the empty tag.
    for (Case c : {Case{"zh", LANGUAGE_ZHONGWEN},     Case{"zh-Hant", LANGUAGE_ZHONGWEN},
                   Case{"zh_CN", LANGUAGE_ZHONGWEN},  Case{"en-GB", LANGUAGE_YINGYU},
                   Case{"ar-EG", LANGUAGE_ALABOYU},   Case{"pt-BR", LANGUAGE_PUTAOYAYU},
                   Case{"pt_PT", LANGUAGE_PUTAOYAYU}, Case{"es-MX", LANGUAGE_XIBANYAYU},
                   Case{"es", LANGUAGE_XIBANYAYU},    Case{"vi-VN", LANGUAGE_YUENANYU},
                   Case{"id", LANGUAGE_YINNIYU},      Case{"ru-RU", LANGUAGE_EYU},
                   Case{"fr-CA", LANGUAGE_FAYU},      Case{"ko", LANGUAGE_HANYU},
                   Case{"ja-JP", LANGUAGE_RIYU},      Case{"th", LANGUAGE_TAIYU},
                   Case{"de-AT", LANGUAGE_DEYU},      Case{"nl-NL", LANGUAGE_YINGYU},
                   Case{"it", LANGUAGE_YINGYU},       Case{"ZH", LANGUAGE_YINGYU},
                   Case{"z", LANGUAGE_YINGYU},        Case{"", LANGUAGE_YINGYU}}) {
        // Back to a fixed language between cases, so the previous case's result cannot pass for
        // this one's where neighbours expect the same.
        language->setCurrentLanguage(LANGUAGE_HANYU);
        host->answers["getLanguage"] = c.tag;
        // LANGUAGE_FROM_DEVICE is a request and not a language: the host is asked here, and the
        // getter then returns the language that was found.
        language->setCurrentLanguage(LANGUAGE_FROM_DEVICE);
        EXPECT_EQ(language->getCurrentLanguage(), c.chosen) << '"' << c.tag << '"';
    }
    // A host without the method reads as an empty answer.
    language->setCurrentLanguage(LANGUAGE_ZHONGWEN);
    host->methods.erase("getLanguage");
    language->setCurrentLanguage(LANGUAGE_FROM_DEVICE);
    EXPECT_EQ(language->getCurrentLanguage(), LANGUAGE_YINGYU);
    // The picker's choice is taken as it is, the eleven other languages included.
    language->setCurrentLanguage(LANGUAGE_HANYU);
    EXPECT_EQ(language->getCurrentLanguage(), LANGUAGE_HANYU);
}

TEST_F(SDKManagerTest, HostEventsFromAnotherThreadRunOnTheMainThreadInTheNextFrame) {
    // The banner is wanted beforehand, so the load event delivered below has a visible effect on
    // the layer.
    SDKManager::showBanner();
    std::thread hostThread([] {
        HostChannel::deliver(HostEvent::RewardVideoSuccess);
        HostChannel::deliver(HostEvent::RewardVideoCloseComplete);
        HostChannel::deliver(HostEvent::RewardVideoClose);
        HostChannel::deliver(HostEvent::BannerSuccess);
    });
    // After the join all four events have been delivered, so the checks that follow show that
    // delivering alone runs nothing, and they do not race with the other thread.
    hostThread.join();
    EXPECT_TRUE(game->steps.empty());
    EXPECT_FALSE(DataManager::getInstance()->getBannerSuccess());

    // One frame is enough for all four events, and they run in the order of delivery.
    frames(1);
    EXPECT_EQ(game->steps, (std::vector<std::string>{"video ready", "music resumed", "closed watched",
                                                     "music resumed", "closed early"}));
    EXPECT_TRUE(DataManager::getInstance()->getBannerSuccess());
    EXPECT_EQ(game->mainLayerY, 65);
    // The game side noted the thread of its calls; each must be the one running this test and not
    // hostThread.
    for (std::thread::id id : game->threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace

namespace {
// The start-up question: only "none" means no adverts; a host without the method (Android's) or with
// any other answer has them. Without adverts no advert request reaches the host and nothing moves
// for a banner.
TEST_F(SDKManagerTest, AHostThatAnswersNoneGetsNoAdvertRequests) {
    struct Case {
        std::optional<std::string> answer;  // none: the host lacks the method
        bool adverts;
    };
    for (const Case& c :
         {Case{std::nullopt, true}, Case{"simulated", true}, Case{"", true}, Case{"none", false}}) {
        SCOPED_TRACE(c.answer.value_or("(missing)"));
        // Starts each case from the set without "getAdverts", which is then added only if the case
        // has an answer.
        host->methods = kAllHostMethods;
        if (c.answer) {
            host->methods.insert("getAdverts");
            host->answers["getAdverts"] = *c.answer;
        }
        SDKManager::askAdverts();
        EXPECT_EQ(SDKManager::hasAdverts(), c.adverts);
        // With the banner counted as loaded, showBanner would lift the layer at once, so a layer
        // that stays at 0 shows that the adverts setting held it back.
        DataManager::getInstance()->setBannerSuccess(true);
        // Removes the question asked by askAdverts from the record, leaving only the advert
        // requests to count.
        host->calls.clear();
        SDKManager::showBanner();
        // The 0 expected without adverts holds because the hideBanner at the end of the pass
        // before put the layer and the backdrop back.
        EXPECT_EQ(game->mainLayerY, c.adverts ? 65 : 0);
        EXPECT_EQ(backdrop->isVisible(), c.adverts);
        SDKManager::showCBInterstial();
        SDKManager::showAmobInterstial();
        SDKManager::addRewardVideo();
        SDKManager::showRewardVideo();
        SDKManager::hideBanner();
        // For "none" the record must be empty after all six requests, hideBanner included.
        EXPECT_EQ(host->calls.empty(), !c.adverts);
    }
    // The last case leaves adverts switched off in the DataManager singleton, and SetUp does not
    // reset this flag; without this line later tests would see their advert calls go nowhere.
    DataManager::getInstance()->setAdverts(true);
}
}  // namespace
