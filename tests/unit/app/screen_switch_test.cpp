#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GameFixture.h"
#include "app/layers/BgLayer.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/HomeView.h"
#include "app/screens/LoadingView.h"
#include "app/screens/LogoView.h"
#include "app/screens/ScreenManager.h"
#include "app/views/PopupView.h"
#include "engine/core/EventListener.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "services/KQAppManager.h"
#include "services/crosspromo/KQAppHomeView.h"
#include "services/language/LanguageManager.h"
#include "state/DataManager.h"
#include "state/map/MapView.h"
#include "tests/unit/services/BridgeStandIns.h"

using namespace engine;
using game::testing::GameFixture;
using services_test::ScriptedHost;

namespace {
class ScreenSwitch : public GameFixture {
protected:
    ScreenManager* screens() { return ScreenManager::getInstance(); }
    Node* currentView() { return MainLayer::getInstance()->getUINode(); }
    LoadingView* curtain() {
        for (Node* child : EffectLayer::getInstance()->getChildren())
            if (auto* c = dynamic_cast<LoadingView*>(child)) return c;
        return nullptr;
    }
    // A scene-graph listener on a node of the current screen that counts the touches it is offered.
    int* watchScreenTouches() {
        Node* probe = Node::create();
        MainLayer::getInstance()->addChild(probe);
        auto* listener = TouchListener::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++offered;
            return false;
        };
        director()->getEventDispatcher().addListenerWithSceneGraphPriority(listener, probe);
        return &offered;
    }
    int offered = 0;
};
}  // namespace

TEST_F(ScreenSwitch, LogoFirstThenHomeBuiltAfterOnePointEightSeconds) {
    EXPECT_EQ(screens()->currentScene, SCENE_LOGO);
    EXPECT_NE(dynamic_cast<LogoView*>(currentView()), nullptr);
    seconds(1.75);
    EXPECT_EQ(screens()->currentScene, SCENE_HOME);  // set when the change starts, at 0.5 s
    EXPECT_EQ(dynamic_cast<HomeView*>(currentView()), nullptr);
    seconds(0.1);
    EXPECT_NE(dynamic_cast<HomeView*>(currentView()), nullptr);
}

TEST_F(ScreenSwitch, CurtainClearsAtPointThreeBuildsAtOnePointThreeAndTakesEveryTouchForThreeSeconds) {
    seconds(5);  // home is up
    UiLayer::getInstance()->addChild(Node::create());
    screens()->changeScene(SCENE_MAP, true);
    int* screenTouches = watchScreenTouches();
    ASSERT_NE(curtain(), nullptr);
    seconds(0.25);
    EXPECT_NE(dynamic_cast<HomeView*>(currentView()), nullptr);
    tap({540, 960});
    EXPECT_EQ(*screenTouches, 0);
    seconds(0.1);  // past 0.3 s: the layers are empty
    EXPECT_EQ(MainLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(BgLayer::getInstance()->getChildrenCount(), 0u);
    seconds(0.9);
    EXPECT_EQ(currentView(), nullptr);
    seconds(0.1);  // past 1.3 s
    EXPECT_NE(dynamic_cast<MapView*>(currentView()), nullptr);
    screenTouches = watchScreenTouches();
    seconds(1.4);  // 2.9 s
    ASSERT_NE(curtain(), nullptr);
    tap({540, 960});
    EXPECT_EQ(*screenTouches, 0);
    seconds(0.2);
    EXPECT_EQ(curtain(), nullptr);
    tap({540, 960});
    EXPECT_EQ(*screenTouches, 1);
}

TEST_F(ScreenSwitch, ASecondChangeUnderTheCurtainBuildsOneScreen) {
    seconds(5);
    screens()->changeScene(SCENE_MAP, true);
    seconds(1.0);
    screens()->changeScene(SCENE_MAP, true);
    seconds(1.0);
    screens()->changeScene(SCENE_HOME, true);
    seconds(4);
    EXPECT_EQ(MainLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<HomeView*>(currentView()), nullptr);
    EXPECT_EQ(curtain(), nullptr);
}

TEST_F(ScreenSwitch, PopupPrioritiesRiseAndResetAtEveryChange) {
    seconds(5);
    auto open = [] {
        SUIView* popup = SUIView::create();
        UiLayer::getInstance()->addChild(popup);
        return popup;
    };
    SUIView* first = open();
    SUIView* second = open();
    EXPECT_EQ(first->getTouchPriority(), -3);
    EXPECT_EQ(second->getTouchPriority(), -4);
    first->removeFromParent();
    second->removeFromParent();
    SUIView* third = open();
    EXPECT_EQ(third->getTouchPriority(), -5);
    auto* ad = SUIADView::create();
    UiLayer::getInstance()->addChild(ad);
    EXPECT_EQ(ad->getTouchPriority(), -1002 - 3);
    // Pop-ups still open after a change keep their places (see the cross-promotion tests).
    third->removeFromParent();
    ad->removeFromParent();
    screens()->changeScene(SCENE_MAP, false);
    // A cross-promotion badge on the screen is no pop-up: it takes no place in the count.
    auto* badge = KQAppHomeView::create();
    currentView()->addChild(badge);
    EXPECT_EQ(badge->getTouchPriority(), 0);
    EXPECT_EQ(open()->getTouchPriority(), -3);
}

TEST_F(ScreenSwitch, ScreensNotBuiltYetAndIdsWithoutAScreenDoNotCrash) {
    for (int scene : {0, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, -1}) {
        SCOPED_TRACE(scene);
        screens()->changeScene(scene, false);
        frames(2);
        EXPECT_EQ(screens()->currentScene, scene);
        bool hasScreen = scene >= 1 && scene <= 16 && scene != 3;
        EXPECT_EQ(currentView() != nullptr, hasScreen);
    }
}

// Ten minutes of virtual time through every id, with and without the curtain: LeakSanitizer checks
// that nothing piles up, and the main layer always holds at most the one current view.
TEST_F(ScreenSwitch, TenMinuteTourOfEveryScreen) {
    int frame = 0;
    for (int round = 0; frame < 10 * 60 * 60; ++round) {
        for (int scene = 0; scene <= 20; ++scene) {
            screens()->changeScene(scene, round % 2 == 1);
            for (int i = 0; i < 3 * 60 + 10; ++i, ++frame)
                director()->stepFrame(1.0 / 60);
            EXPECT_LE(MainLayer::getInstance()->getChildrenCount(), 1u);
            // The logo hands over to home with a curtain of its own.
            if (scene != SCENE_LOGO) {
                EXPECT_EQ(curtain(), nullptr);
            }
        }
    }
    EXPECT_LE(director()->getTicker().size(), 200u);
}

TEST_F(ScreenSwitch, BackKeyOpensOneExitViewAboveEverything) {
    seconds(0.6);  // the logo has asked for home: the curtain is up
    auto& events = director()->getEventDispatcher();
    events.keyReleased(kKeyBack);
    frames(1);
    events.keyReleased(kKeyBack);
    events.keyPressed(kKeyBack);
    frames(1);
    Scene* scene = director()->getRunningScene();
    int exitViews = 0;
    for (Node* child : scene->getChildren())
        exitViews += child->getName() == "tuichu";
    EXPECT_EQ(exitViews, 1);
    EXPECT_EQ(scene->getChildren().back()->getName(), "tuichu");
    events.keyReleased(42);  // not the back key
    EXPECT_EQ(scene->getChildren().back()->getName(), "tuichu");
}

TEST_F(ScreenSwitch, DragGuardSwallowsOtherFingersOnlyWhileADragCopyExists) {
    seconds(5);
    int* screenTouches = watchScreenTouches();
    tap({10, 10});
    EXPECT_EQ(*screenTouches, 1);
    Node* copy = Node::create();
    copy->setName("drop_view");
    EffectLayer::getInstance()->addChild(copy);
    tap({10, 10});
    EXPECT_EQ(*screenTouches, 1);
    copy->removeFromParent();
    tap({10, 10});
    EXPECT_EQ(*screenTouches, 2);
}

namespace {
// The game started over a host that records the advert requests it gets.
class HostedScreenSwitch : public ScreenSwitch {
protected:
    bool launch() override { return false; }
    void SetUp() override {
        ScreenSwitch::SetUp();
        host = ScriptedHost::install();
        host->methods = {"showBanner", "hideBanner", "showChartBoostInterstitial", "showAdmobInterstitial"};
        DataManager::getInstance()->setFirstHome(false);  // a fresh run
        AppDelegate().applicationDidFinishLaunching();
    }
    void TearDown() override {
        HostChannel::install(nullptr);
        ScreenSwitch::TearDown();
    }
    ScriptedHost* host = nullptr;
};
}  // namespace

TEST_F(HostedScreenSwitch, EachScreenAsksTheHostForItsBannerAndInterstitial) {
    const std::string hide = "hideBanner ()V", show = "showBanner ()V",
                      chartboost = "showChartBoostInterstitial ()V", admob = "showAdmobInterstitial ()V";
    using Calls = std::vector<std::string>;
    // The logo without a banner, then the first home arrival of the run without an interstitial.
    seconds(4);
    EXPECT_EQ(host->calls, (Calls{hide, hide, show}));

    struct Case {
        int scene;
        Calls calls;
    } cases[] = {{SCENE_HOME, {hide, show, chartboost}},
                 {SCENE_MAP, {hide, show}},
                 {SCENE_MAKEDOLL_SELECT, {hide, show, chartboost}},
                 {SCENE_MAKEDOLL_CAIQIE, {hide, show}},
                 {SCENE_MAKEDOLL_SAIMIANHUA, {hide, show}},
                 {SCENE_DOLL_DRESSUP, {hide, show, admob}},
                 {SCENE_BATE, {hide, show, admob}},
                 {SCENE_BATE2, {hide, show}},
                 {SCENE_MAKEUP, {hide, show, admob}},
                 {SCENE_DRESSUP, {hide, show, chartboost}},
                 {SCENE_SHOW, {hide, show}},
                 {SCENE_NO_SCREEN, {hide}},
                 {17, {hide}},
                 {SCENE_LOGO, {hide}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        host->calls.clear();
        screens()->changeScene(c.scene, false);
        EXPECT_EQ(host->calls, c.calls);
    }
}

// The player picked a language: the next curtain, at its clear step, makes the cross-promotion list
// and its country code follow it.
TEST_F(ScreenSwitch, APickedLanguageResetsCrossPromotionAtTheNextCurtain) {
    seconds(5);
    KQAppManager* apps = KQAppManager::getInstance();
    LanguageManager* language = LanguageManager::getInstance();
    // The start-up list request has had its answer, so no late reply refills or empties the list.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !apps->getListReplied() && std::chrono::steady_clock::now() < deadline;) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(apps->getListReplied());
    HttpResponse list;
    list.succeeded = true;
    list.status = 200;
    const std::string body = R"({"data":{"apps":[{"app_bag":"com.other","app_name":"Other"}]}})";
    list.body.assign(body.begin(), body.end());

    struct Case {
        int language;
        const char* country;
    } cases[] = {{LANGUAGE_ZHONGWEN, "zh-CN"}, {LANGUAGE_XIBANYAYU, "en-US"}, {LANGUAGE_HANYU, "en-US"}};
    // A reply to a request of the list as it is now.
    auto current = [&] {
        list.tag = "http_loadApp@" + std::to_string(apps->getListGeneration());
        return list;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        apps->onResponseCallback_Load(current());
        apps->setCountry("pt-BR");
        language->setCurrentLanguage(c.language);
        language->setIsXiuGai(true);
        screens()->changeScene(SCENE_HOME, true);
        seconds(0.25);
        EXPECT_TRUE(language->getIsXiuGai());
        EXPECT_EQ(apps->getCountry(), "pt-BR");
        seconds(0.1);
        EXPECT_FALSE(language->getIsXiuGai());
        EXPECT_EQ(apps->getCountry(), c.country);
        EXPECT_TRUE(apps->getAppList().empty());
        seconds(3);
    }

    // No pick, or a change without the curtain: the list and the code stay. The badges asked for the
    // emptied list again; those replies are in first.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         HttpClient::instance().inFlight() > 0 && std::chrono::steady_clock::now() < deadline;) {
        MainThread::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(HttpClient::instance().inFlight(), 0u);
    apps->onResponseCallback_Load(current());
    apps->setCountry("pt-BR");
    screens()->changeScene(SCENE_MAP, true);
    seconds(3.1);
    language->setIsXiuGai(true);
    screens()->changeScene(SCENE_HOME, false);
    EXPECT_TRUE(language->getIsXiuGai());
    EXPECT_EQ(apps->getCountry(), "pt-BR");
    EXPECT_EQ(apps->getAppList().size(), 1u);
    language->setIsXiuGai(false);
}
