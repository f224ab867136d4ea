// The home screen's language bubble and picker, privacy label and rate-us badge, played with a finger
// on the running game, with a scripted host and a real publisher service on 127.0.0.1.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/HomeView.h"
#include "app/screens/ScreenManager.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Sprite.h"
#include "services/KQAppManager.h"
#include "services/PublisherSettings.h"
#include "services/language/LanguageManager.h"
#include "services/language/LanguagePaoPaoView.h"
#include "services/language/LanguageView.h"
#include "services/privacy/YinSiZhengCeShuPingView.h"
#include "services/rateus/RateUsView.h"
#include "tests/unit/app/GameFixture.h"
#include "tests/unit/services/BridgeStandIns.h"
#include "tests/unit/services/PublisherStandIn.h"

using namespace engine;
using game::testing::GameFixture;
using services_test::framesUntil;
using services_test::PublisherStandIn;
using services_test::ScriptedHost;

namespace {

// Runs the whole game against two fakes: a scripted host that answers the bridge calls and a local
// publisher server that records requests. SetUp only wires them up; a test scripts any replies it
// needs and then calls start(), which launches the game and waits for the home screen. The lookups
// below search the live node tree on each call, because a language change replaces the home screen
// and leaves older node pointers stale.
class HomeServices : public GameFixture {
protected:
    // No launch during SetUp: start() does it later, once the language answer and the server's
    // replies are in place.
    bool launch() override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        host = ScriptedHost::install();
        host->methods = {"getLanguage", "getCountry", "onCommon", "onYinSiZhengCe"};
        host->answers = {{"getCountry", "FR"}};
        // Has to be set before start(), so that requests sent during the launch already reach the
        // local server.
        PublisherSettings::setApiBaseUrl(server.base());
        // An empty list is the default; a test that needs an app scripts this path again before
        // calling start().
        server.script("/v1/api/appList", {200, R"({"data":{"apps":[]}})"});
    }
    // Requests are stopped first, while the server and the host channel they may depend on still
    // exist.
    void TearDown() override {
        HttpClient::instance().shutdown();
        HostChannel::install(nullptr);
        GameFixture::TearDown();
    }

    // Starts the game on a device with that language and plays on to the home screen.
    void start(const std::string& deviceLanguage) {
        // A test may call start() several times, so each call begins from a reset director with
        // the same window size, which keeps the touch positions comparable.
        director()->reset();
        director()->setWinSize({1080, 1920});
        host->answers["getLanguage"] = deviceLanguage;
        // The managers live for the process; a start of the app chooses afresh.
        LanguageManager::getInstance()->setCurrentLanguage(LANGUAGE_FROM_DEVICE);
        // A picker choice raises this flag until the reload has finished; clearing it keeps an
        // earlier run's choice out of this start.
        LanguageManager::getInstance()->setIsXiuGai(false);
        KQAppManager::getInstance()->setCountry("");
        AppDelegate().applicationDidFinishLaunching();
        seconds(4);
        // A failed ASSERT here leaves start() but not the calling test, which then goes on without
        // a home screen.
        ASSERT_NE(home(), nullptr);
        // Sounds played during the launch are dropped, so tests count only what their own touches
        // trigger.
        audio()->resetCounts();
    }

    // Null when the main layer shows some other screen; homeChild() dereferences the result
    // unchecked, so it needs the home screen to be up.
    static HomeView* home() { return dynamic_cast<HomeView*>(MainLayer::getInstance()->getUINode()); }
    template <class View>
    static View* homeChild() {
        for (Node* child : home()->getChildren())
            if (auto* view = dynamic_cast<View*>(child)) return view;
        return nullptr;
    }
    // The picker hangs under the UI layer rather than the home screen, so it needs its own search;
    // null means that none is open.
    static LanguageView* picker() {
        for (Node* child : UiLayer::getInstance()->getChildren())
            if (auto* view = dynamic_cast<LanguageView*>(child)) return view;
        return nullptr;
    }
    // The tags of the shown children of a view's picture holder.
    template <class View>
    static std::vector<int> shownTags(const char* holder) {
        // Each picture's tag is its language number, so comparing with a one-element vector proves
        // both that the right picture shows and that no other one does.
        std::vector<int> tags;
        for (Node* child : homeChild<View>()->getUINode()->getChildByName(holder)->getChildren())
            if (child->isVisible()) tags.push_back(child->getTag());
        return tags;
    }
    // Finds the picture by tag whether it is visible or not.
    template <class View>
    static Node* picture(const char* holder, int language) {
        return homeChild<View>()->getUINode()->getChildByName(holder)->getChildByTag(language);
    }
    // The badge is one sprite whose texture differs by language, so it is identified by texture
    // name; an empty string means no sprite or no texture.
    static std::string badgePicture() {
        auto* badge = dynamic_cast<Sprite*>(homeChild<RateUsView>()->getUINode()->getChildByName("common"));
        return badge && badge->getTexture() ? badge->getTexture()->getName() : "";
    }
    // The language buttons share one name and differ by tag. The picker must be open, since its
    // pointer is not checked.
    static Node* pickerButton(int language) {
        for (Node* child : picker()->getUINode()->getChildren())
            if (child->getName() == "language" && child->getTag() == language) return child;
        return nullptr;
    }
    void openPicker() {
        // Only the current language's bubble is visible, so that is the picture to tap.
        int shown = LanguageManager::getInstance()->getCurrentLanguage();
        tap(centreOf(picture<LanguagePaoPaoView>("paopao", shown)));
        seconds(0.6);  // the opening animation
        ASSERT_NE(picker(), nullptr);
    }
    // Returns right after the tap, while the reload is still ahead; callers play on for 3.2 s
    // before looking at the new home screen.
    void choose(int language) {
        openPicker();
        tap(centreOf(pickerButton(language)));
    }
    int requests(const std::string& path) const {
        int n = 0;
        for (const auto& request : server.received())
            n += request.path == path;
        return n;
    }

    PublisherStandIn server;
    ScriptedHost* host = nullptr;
};

}  // namespace

TEST_F(HomeServices, TheDeviceLanguageChoosesTheHomeScreensPictures) {
    struct Case {
        const char* device;
        int language;
        const char* badge;
    };
    // Both Chinese codes give the same pictures and regions such as GB or SA make no difference,
    // while a language without pictures (nl) and an empty answer both fall back to English.
    for (Case c : {Case{"zh-Hant", LANGUAGE_ZHONGWEN, "rateus/pingjia_zhongwen.png"},
                   Case{"zh", LANGUAGE_ZHONGWEN, "rateus/pingjia_zhongwen.png"},
                   Case{"en-GB", LANGUAGE_YINGYU, "rateus/pingjia_yingwen.png"},
                   Case{"fr", LANGUAGE_FAYU, "rateus/pingjia_fayu.png"},
                   Case{"ar-SA", LANGUAGE_ALABOYU, "rateus/pingjia_alaboyu.png"},
                   Case{"pt-BR", LANGUAGE_PUTAOYAYU, "rateus/pingjia_putaoyayu.png"},
                   Case{"nl", LANGUAGE_YINGYU, "rateus/pingjia_yingwen.png"},
                   Case{"", LANGUAGE_YINGYU, "rateus/pingjia_yingwen.png"}}) {
        SCOPED_TRACE(c.device);
        start(c.device);
        EXPECT_EQ(shownTags<LanguagePaoPaoView>("paopao"), std::vector<int>{c.language});
        EXPECT_EQ(shownTags<YinSiZhengCeShuPingView>("yinsizhengce"), std::vector<int>{c.language});
        EXPECT_EQ(badgePicture(), c.badge);
    }
}

TEST_F(HomeServices, ChoosingKoreanReloadsTheHomeScreenInKoreanAndAsksForTheAppListInEnglish) {
    // With an app in the list nothing asks for it again until the language changes.
    server.script("/v1/api/appList", {200, R"({"data":{"apps":[{"app_bag":"com.example.a","app_name":"A",
                                          "app_url":"https://example.com/a","app_image":""}]}})"});
    start("zh-CN");
    ASSERT_EQ(KQAppManager::getInstance()->getCountry(), "zh-CN");
    ASSERT_TRUE(framesUntil([] { return !KQAppManager::getInstance()->getAppList().empty(); }));
    openPicker();
    EXPECT_FALSE(EffectLayer::getInstance()->isVisible()) << "the stars would twinkle over the picker";
    // A weak reference does not keep the old screen alive, so it turns false once that screen is
    // destroyed.
    WeakRef<HomeView> before(home());
    // Counted before the choice, so that a request triggered by the reload itself also counts as
    // new.
    int listRequests = requests("/v1/api/appList");
    tap(centreOf(pickerButton(LANGUAGE_HANYU)));
    // The language, the flag and the scene change with the tap itself, before any of the curtain
    // is played.
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_HANYU);
    EXPECT_TRUE(LanguageManager::getInstance()->getIsXiuGai());
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_HOME);

    seconds(3.2);  // the curtain
    EXPECT_FALSE(before) << "the home screen was built again";
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(EffectLayer::getInstance()->isVisible());
    EXPECT_EQ(shownTags<LanguagePaoPaoView>("paopao"), std::vector<int>{LANGUAGE_HANYU});
    EXPECT_EQ(shownTags<YinSiZhengCeShuPingView>("yinsizhengce"), std::vector<int>{LANGUAGE_HANYU});
    EXPECT_EQ(badgePicture(), "rateus/pingjia_hanyu.png");
    EXPECT_FALSE(LanguageManager::getInstance()->getIsXiuGai());
    EXPECT_EQ(KQAppManager::getInstance()->getCountry(), "en-US");

    // The list was emptied; the next load (the cross-promotion strip's, or this one) asks in English.
    KQAppManager::getInstance()->onLoadAppHttp();
    // More than before, not exactly one more, because the strip may have asked as well.
    ASSERT_TRUE(framesUntil([&] { return requests("/v1/api/appList") > listRequests; }));
    auto received = server.received();
    // Searched from the end, since the first list request was sent under zh-CN.
    auto lastList = std::find_if(received.rbegin(), received.rend(),
                                 [](const auto& request) { return request.path == "/v1/api/appList"; });
    ASSERT_NE(lastList, received.rend());
    EXPECT_EQ(lastList->body, "id=10&country=en-US&limit=1000");
}

TEST_F(HomeServices, ThePickersOwnLanguageStillReloadsAndCloseKeepsIt) {
    start("en-US");
    WeakRef<HomeView> first(home());
    openPicker();
    Node* close = picker()->getUINode()->getChildByName("close");
    tap(centreOf(close));
    // The node is used again here, so a closing picker has to stay in the tree until its animation
    // ends.
    tap(centreOf(close));  // the second tap meets a closing picker
    seconds(0.6);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(EffectLayer::getInstance()->isVisible());
    EXPECT_TRUE(first) << "closing changes no screen";
    EXPECT_FALSE(LanguageManager::getInstance()->getIsXiuGai());

    choose(LANGUAGE_YINGYU);
    // Taps while the curtain comes down find the picker closed: the first choice stands.
    tap(centreOf(pickerButton(LANGUAGE_DEYU)));
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_YINGYU);
    seconds(3.2);
    EXPECT_FALSE(first) << "the same language reloads the home screen";
    EXPECT_EQ(shownTags<LanguagePaoPaoView>("paopao"), std::vector<int>{LANGUAGE_YINGYU});
}

TEST_F(HomeServices, FrenchAndChineseEachHaveTheirWordsOnTheBadge) {
    start("en-US");
    choose(LANGUAGE_FAYU);
    seconds(3.2);
    EXPECT_EQ(badgePicture(), "rateus/pingjia_fayu.png");
    EXPECT_EQ(shownTags<YinSiZhengCeShuPingView>("yinsizhengce"), std::vector<int>{LANGUAGE_FAYU});
    choose(LANGUAGE_ZHONGWEN);
    seconds(3.2);
    EXPECT_EQ(badgePicture(), "rateus/pingjia_zhongwen.png");
    EXPECT_EQ(KQAppManager::getInstance()->getCountry(), "zh-CN");
}

TEST_F(HomeServices, WithoutAPictureForTheLanguageNothingIsHitAndNothingOpens) {
    start("en-US");
    // Both positions are taken while the English pictures still show, as there is no visible
    // picture to aim at later.
    Vec2 bubble = centreOf(picture<LanguagePaoPaoView>("paopao", LANGUAGE_YINGYU));
    Vec2 label = centreOf(picture<YinSiZhengCeShuPingView>("yinsizhengce", LANGUAGE_YINGYU));
    // A language the trees hold no picture for: every bubble and label is hidden.
    LanguageManager::getInstance()->setCurrentLanguage(99);
    // The next line reads the new screen without playing a frame, so this change has to take
    // effect at once, with no curtain.
    ScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    ASSERT_TRUE(shownTags<LanguagePaoPaoView>("paopao").empty());
    tap(bubble);
    tap(label);  // on the hidden pictures of the other languages
    seconds(0.6);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(host->count("onYinSiZhengCe"), 0);
    EXPECT_EQ(audio()->getEffectStarts("doudou.mp3"), 0);
}

TEST_F(HomeServices, APrivacyTapOpensTheHostsPageOnlyWhenItEndsOnTheLabel) {
    start("en-US");
    Vec2 label = centreOf(picture<YinSiZhengCeShuPingView>("yinsizhengce", LANGUAGE_YINGYU));
    auto& events = director()->getEventDispatcher();
    events.touchBegan(0, label);
    frames(1);
    // The finger goes down on the label but lifts 400 units higher, outside it, so neither the
    // host call nor the sound may follow.
    events.touchMoved(0, {label.x, label.y + 400});
    events.touchEnded(0, {label.x, label.y + 400});
    frames(1);
    EXPECT_EQ(host->count("onYinSiZhengCe"), 0);
    EXPECT_EQ(audio()->getEffectStarts("doudou.mp3"), 0);

    tap(label);
    EXPECT_EQ(host->count("onYinSiZhengCe"), 1);
    EXPECT_EQ(audio()->getEffectStarts("doudou.mp3"), 1);
}

TEST_F(HomeServices, EveryRateUsTapCallsTheHostOnceAndSendsOnePing) {
    start("en-US");
    Vec2 badge = centreOf(homeChild<RateUsView>()->getUINode()->getChildByName("common"));
    // A touch that begins on the badge and slides off counts for nothing.
    auto& events = director()->getEventDispatcher();
    events.touchBegan(0, badge);
    frames(1);
    events.touchEnded(0, {badge.x - 500, badge.y + 900});
    frames(1);
    for (int i = 0; i < 3; ++i)
        tap(badge);
    // The host is called during the tap, so its count is checked at once; the pings travel over
    // HTTP and have to be waited for.
    EXPECT_EQ(host->count("onCommon"), 3);
    ASSERT_TRUE(framesUntil([&] { return requests("/v1/api/commentClick") == 3; }));
    for (const auto& request : server.received()) {
        if (request.path == "/v1/api/commentClick") {
            // The country follows the host's answer FR, giving fr-FR, although the game runs in
            // en-US.
            EXPECT_EQ(request.body, "country=fr-FR&app_code=Q0000001");
        }
    }
}

TEST_F(HomeServices, EveryStartSendsExactlyOneInstallCheckWhateverTheServiceAnswers) {
    for (int status : {200, 503}) {
        SCOPED_TRACE(status);
        server.script("/v1/api/checkCode", {status, status == 200 ? R"({"data":{}})" : ""});
        // The server keeps its record across both rounds, so each compares with its own starting
        // counts: if the first round leaves 1 check, the second expects 2.
        int checks = requests("/v1/api/checkCode"), pings = requests("/v1/api/moreClick");
        start("en-US");
        ASSERT_TRUE(framesUntil([&] { return requests("/v1/api/checkCode") == checks + 1; }));
        seconds(10);
        // A check sent again during those 10 s went out before this ping: waiting for the ping gives
        // it the time to arrive.
        KQAppManager::getInstance()->onClickAppHttp();
        ASSERT_TRUE(framesUntil([&] { return requests("/v1/api/moreClick") == pings + 1; }));
        EXPECT_EQ(requests("/v1/api/checkCode"), checks + 1);
    }
}
