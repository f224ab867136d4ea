// Cross-promotion in the running game against the publisher stand-in on 127.0.0.1: which apps the
// slots show, how icons arrive and fail, the full list, the exit dialog, pop-up priorities, the
// parental gate. Replies are awaited in real time but handled between frames, so every run is the same.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "PublisherService.h"
#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "services/KQAppManager.h"
#include "services/PublisherSettings.h"
#include "services/SDKManager.h"
#include "services/crosspromo/KQAppTuiChuView.h"
#include "services/crosspromo/KQAppView.h"
#include "services/crosspromo/ParentalGateView.h"
#include "services/language/LanguageManager.h"
#include "state/DataManager.h"
#include "tests/unit/app/GameFixture.h"
#include "tests/unit/services/BridgeStandIns.h"
#include "tests/unit/services/PublisherStandIn.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A bare cross-promotion view to fill containers made by the tests.
class SlotFiller : public KQAppBaseView {
public:
    static SlotFiller* create() { return engine::create<SlotFiller>(); }
};

// Runs the whole game against a local publisher service and a scripted host. A test calls start()
// with the catalogue or fault it needs, drives the game with play(), and reads the service's log
// through logged() at the end, because that stops the service.
class CrossPromotion : public game::testing::GameFixture {
protected:
    bool launch() override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        // The channel owns the host; this raw pointer is for reading its calls and must not be
        // used after TearDown() installs null.
        host = services_test::ScriptedHost::install();
        // A method left out of this set counts as missing: the call fails and isn't recorded.
        host->methods = {"getLanguage", "getCountry", "onOpenOther",
                         "showBanner",  "hideBanner", "getBannerHeight"};
        host->answers = {{"getLanguage", "en-US"}, {"getCountry", "US"}, {"getBannerHeight", "50"}};
    }
    void TearDown() override {
        // Shut down here as well because stopService() returns at once when logged() has already
        // stopped the service.
        HttpClient::instance().shutdown();
        stopService();
        HostChannel::install(nullptr);
        GameFixture::TearDown();
        fs::remove(logPath);
    }

    // Starts the stand-in and the game against it; the start-up requests are answered.
    void start(publisher::ServiceOptions options = {}) {
        service = std::make_unique<publisher::PublisherService>(logPath, std::move(options));
        // Port 0 lets the system choose a free port, so the base URL can only be read after this.
        // A failed ASSERT leaves start() alone, not the test that called it.
        ASSERT_GT(service->bind(0), 0);
        serving = std::thread([this] { service->serve(); });
        // Must come before the launch, which sends the start-up requests to this address.
        PublisherSettings::setApiBaseUrl(service->baseUrl());
        AppDelegate().applicationDidFinishLaunching();
        settle();
        // No screen: only what a test opens asks for the list.
        ScreenManager::getInstance()->changeScene(SCENE_NO_SCREEN, false);
        frames(1);
    }
    // Another stand-in for the running game, and the list loaded from it.
    void reload(publisher::ServiceOptions options) {
        // The new service gets another port, so the address is set again. The game keeps running
        // with its scene and views, and just the app list is asked for anew.
        stopService();
        service = std::make_unique<publisher::PublisherService>(logPath, std::move(options));
        ASSERT_GT(service->bind(0), 0);
        serving = std::thread([this] { service->serve(); });
        PublisherSettings::setApiBaseUrl(service->baseUrl());
        apps()->onLoadAppHttp();
        settle();
    }
    void stopService() {
        // Makes a second call harmless, as when TearDown() follows logged().
        if (!service) return;
        // The order matters: the client's open connections would hold up stop(), stop() lets
        // serve() return, and the thread must be joined before the service it uses is destroyed.
        // Assigning a new thread to one not yet joined would end the program.
        HttpClient::instance().shutdown();
        service->stop();
        serving.join();
        service.reset();
    }
    // Waits (in real time, at most 5 s) until every reply is in and handled; the clock stands still.
    static void settle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            // Drains before looking at the count, so a request sent by a reply's handler is seen
            // as in flight and waited for too.
            MainThread::instance().drain();
            if (HttpClient::instance().inFlight() == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < deadline);
        // Reports without stopping the test, so the checks after it still run and show what is
        // missing.
        ADD_FAILURE() << "replies still missing after 5 s";
    }
    // Virtual seconds, each frame's requests answered before the next frame.
    void play(double s) {
        // Adding 0.5 rounds to whole frames: 3.05 s gives 183. Plain truncation could lose a frame
        // when the product falls just below a whole number.
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) {
            frames(1);
            settle();
        }
    }
    // Requests the stand-in logged whose line holds `text`; it is stopped first so that every
    // request is in the log.
    int logged(const std::string& text) {
        HttpClient::instance().shutdown();  // its open connections would hold the server's stop
        stopService();
        std::ifstream in(logPath);
        int n = 0;
        // Counts lines, not occurrences, so a request counts once even if its line holds the text
        // twice.
        for (std::string line; std::getline(in, line);)
            n += line.find(text) != std::string::npos;
        return n;
    }

    static Scene* scene() { return director()->getRunningScene(); }
    // The frame afterwards lets the dialog opened or closed by the key take effect before the test
    // looks.
    void pressBack() {
        director()->getEventDispatcher().keyPressed(kKeyBack);
        director()->getEventDispatcher().keyReleased(kKeyBack);
        frames(1);
    }
    static KQAppManager* apps() { return KQAppManager::getInstance(); }
    SlotFiller* filler() {
        // Made on first use, because the running scene it joins exists only after start(). Later
        // calls in the test return the same view.
        if (!filler_) {
            filler_ = SlotFiller::create();
            scene()->addChild(filler_.get());
        }
        return filler_.get();
    }
    // A container of `count` slots, each an "icon" placeholder of the given width and a "name".
    Node* container(int count, float placeholderWidth = 80) {
        Node* box = Node::create();
        for (int i = 0; i < count; ++i) {
            Node* slot = Node::create();
            slot->setContentSize({100, 148});
            Sprite* icon = Sprite::create("kqad/kqad_shuping/icon_kuang.png");
            // The view finds a slot's parts by the names "icon" and "name", so they must match.
            icon->setName("icon");
            icon->setContentSize({placeholderWidth, placeholderWidth});
            // The middle of the 100 by 148 slot.
            icon->setPosition(50, 74);
            slot->addChild(icon);
            // The size 24 differs from the 19 a filled slot should have, so the tests can tell
            // that addApp() set it.
            Label* name = Label::create("", 24);
            name->setName("name");
            slot->addChild(name);
            box->addChild(slot);
        }
        filler()->addChild(box);
        return box;
    }
    // Gives an empty string for a null node, a node that isn't a sprite, or a sprite without a
    // texture, so a comparison fails instead of crashing.
    static std::string pictureOf(Node* node) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
    }
    // A filled slot carries its app's id as its tag. Hidden slots are left out, because their tags
    // say nothing about what the player sees.
    static std::vector<int> shownIds(Node* box) {
        std::vector<int> ids;
        for (Node* slot : box->getChildren())
            if (slot->isVisible()) ids.push_back(slot->getTag());
        return ids;
    }
    // Matches the form in which ScriptedHost records a call: method, signature and argument,
    // parted by spaces.
    static std::string storeLink(const std::string& bag) {
        return "onOpenOther (Ljava/lang/String;)V https://play.google.com/store/apps/details?id=" + bag;
    }

    // The process id keeps test programs running side by side from writing to the same log.
    std::string logPath =
        (fs::temp_directory_path() / ("quiltora-crosspromo-" + std::to_string(::getpid()) + ".log")).string();
    std::unique_ptr<publisher::PublisherService> service;
    std::thread serving;
    services_test::ScriptedHost* host = nullptr;
    RefPtr<SlotFiller> filler_;
};

// The count includes the game itself once there are two entries or more, so 10 entries offer nine
// apps.
publisher::ServiceOptions catalogue(std::size_t entries) {
    publisher::ServiceOptions options;
    options.apps = entries;
    return options;
}

// A catalogue whose service misbehaves for one target, such as "list" or "icon=1". The EXPECT
// catches a misspelt fault, which would otherwise leave the service working and the test checking
// the wrong thing.
publisher::ServiceOptions failing(const std::string& fault, const std::string& target,
                                  std::size_t entries = 99) {
    publisher::ServiceOptions options = catalogue(entries);
    EXPECT_TRUE(options.faults.add(fault, target));
    return options;
}

// The stand-in's catalogue has the game second, so the ids run 1, 3, 4, …
TEST_F(CrossPromotion, SlotsShowTheListByPositionIdsInOrderWhenTheyCannotChoose) {
    struct Case {
        std::size_t entries;
        int slots;
        bool randomOrder;
        int start;
        std::vector<int> ids;
    };
    // Positions count from 0 over the list without the game. Thirteen entries give the ids 1, 3,
    // 4, 5, 6 and so on to 13, so position 4 is app 6, and position 10 leaves just 12 and 13 for
    // four slots.
    const Case cases[] = {
        {3, 4, true, 0, {1, 3}},       // fewer apps than slots: the rest hidden
        {4, 3, true, 0, {1, 3, 4}},    // exactly as many: list order, not shuffled
        {13, 3, false, 4, {6, 7, 8}},  // in order from a position
        {13, 4, false, 10, {12, 13}},  // in order, running out
        {10, 4, false, 8, {10}},       // the last row of nine apps
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, " + std::to_string(c.slots) + " slots");
        reload(catalogue(c.entries));
        Node* box = container(c.slots);
        filler()->addApp(box, c.randomOrder, c.start);
        EXPECT_EQ(shownIds(box), c.ids);
        auto* name = dynamic_cast<Label*>(box->getChildren()[0]->getChildByName("name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), apps()->getApp(c.ids[0]).appName);
        EXPECT_EQ(name->getFontSize(), 19);
    }
}

TEST_F(CrossPromotion, NamesFromTheServiceAreCutToASlotsWorthAndLoseTheirControlCharacters) {
    start();
    const std::string duck = "\u9e2d";  // one character, three bytes
    std::string ducks;
    for (int i = 0; i < 30; ++i)
        ducks += duck;
    // The limit is 30 characters, not bytes: thirty ducks take 90 bytes and must stay whole. A
    // name of exactly 30 is kept as it is; one more character brings the ellipsis. In the first
    // case the doubled backslashes send JSON escapes, so the game receives a real newline and tab
    // and shows a space for each.
    const struct {
        std::string sent, shown;
    } cases[] = {
        {"Puppy\\nSpa\\t!", "Puppy Spa !"},
        {std::string(30, 'x'), std::string(30, 'x')},
        {std::string(5000, 'x'), std::string(30, 'x') + "\u2026"},
        {ducks + duck, ducks + "\u2026"},
    };
    // Replies with exactly the scripted body, so the names reach the game's own parser as written
    // here. The start-up requests have already been answered by the service from start().
    services_test::PublisherStandIn names;
    PublisherSettings::setApiBaseUrl(names.base());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The name is put into the JSON unescaped, which is what turns its backslashes into JSON
        // escapes.
        names.script("/v1/api/appList", {200, R"({"data":{"apps":[{"app_name":")" + c.sent + R"("}]}})"});
        apps()->onLoadAppHttp();
        settle();
        Node* box = container(1);
        filler()->addApp(box, true, 0);
        auto* name = dynamic_cast<Label*>(box->getChildren()[0]->getChildByName("name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), c.shown);
    }
}

TEST_F(CrossPromotion, RandomChoiceNeverShowsAnAppTwice) {
    start();
    Node* box = container(4);
    std::set<std::vector<int>> seen;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        // Fixed seeds make rand() give the same draws on each run, so a failing seed can be
        // repeated.
        std::srand(seed);
        filler()->addApp(box, true, 0);
        std::vector<int> ids = shownIds(box);
        ASSERT_EQ(ids.size(), 4u);
        // A set drops duplicates, so four distinct ids must remain. The same container is refilled
        // each round, which also shows that earlier choices leave nothing behind.
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 4u) << "seed " << seed;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 2), 0);  // the game itself
        seen.insert(ids);
    }
    // The ids are compared in slot order, so the same four apps in another order count as a
    // different result.
    EXPECT_GT(seen.size(), 30u);  // it does choose
}

TEST_F(CrossPromotion, WithoutAListEverySlotIsHiddenAndTheListIsAskedForEverySecond) {
    start(failing("fail", "list"));
    Node* box = container(3);
    filler()->addApp(box, true, 0);
    EXPECT_TRUE(shownIds(box).empty());
    // The extra 0.05 s puts the end safely past the third one-second tick and well before the
    // fourth.
    play(3.05);
    EXPECT_TRUE(shownIds(box).empty());
    EXPECT_EQ(logged("/v1/api/appList"), 1 + 1 + 3);  // start-up, at once, then one a second
}

TEST_F(CrossPromotion, IconsArriveOneAtATimeAndAreFittedToEightyPointsFromThePlaceholdersOwnScale) {
    // Four entries are three apps and the game, one app for each slot, hence the three icon
    // requests counted at the end.
    start(catalogue(4));
    Node* box = container(3, 100);  // a placeholder that is not 80 wide
    Node* slot = box->getChildren()[0];
    // Set before addApp(), so the view meets 1.5 as the placeholder's own scale.
    slot->getChildByName("icon")->setScale(1.5f);
    filler()->addApp(box, false, 0);
    // No frame has run since addApp(), so no reply has been handled and the slot is still in its
    // loading state.
    Node* spinner = slot->getChildByName("loader_view");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getOpacity(), 100);
    EXPECT_FLOAT_EQ(spinner->getScale(), 0.5f);
    EXPECT_FALSE(slot->getChildByName("icon")->isVisible());
    EXPECT_TRUE(apps()->getIconBusy());  // the first slot's; the others wait their turn

    play(0.5);
    for (Node* each : box->getChildren()) {
        EXPECT_EQ(each->getChildByName("loader_view"), nullptr);
        EXPECT_TRUE(apps()->getApp(each->getTag()).image);
    }
    // Refreshed again and again, the icon keeps its size: 80 of the placeholder's 100 points at its
    // own scale of 1.5.
    for (int i = 0; i < 4; ++i)
        filler()->addAppPng(slot, slot->getTag());
    Node* icon = slot->getChildByName("icon");
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(icon->getContentSize().width, 100);
    // The result is 1.2. Fitting from the current scale instead of the original one would shrink
    // the icon at each refresh: 1.2, then 0.96, and so on.
    EXPECT_FLOAT_EQ(icon->getScaleX(), 80.0f / 100 * 1.5f);
    // One request per app: the four refreshes use the picture already loaded.
    EXPECT_EQ(logged("/icons/"), 3);
}

TEST_F(CrossPromotion, AFailingIconIsAskedForAFewTimesAndEachSlotWaitsOnlyOnce) {
    // A single entry leaves only app 1, whose icon request fails each time.
    start(failing("fail", "icon=1", 1));
    Node* box = container(1);
    Node* slot = box->getChildren()[0];
    // Waiting for an icon runs as an action on the slot. A refresh that started another wait
    // beside the first would raise this to 2.
    std::size_t mostActions = 0;
    // The map badge's refresh: another addApp on the same slot every 5 s, for five minutes.
    for (int refresh = 0; refresh < 60; ++refresh) {
        filler()->addApp(box, true, 0);
        // 300 frames are 5 s, so the sixty refreshes cover 300 s.
        for (int frame = 0; frame < 300; ++frame) {
            frames(1);
            settle();
            mostActions = std::max(mostActions, slot->getNumberOfRunningActions());
        }
    }
    EXPECT_LE(mostActions, 1u);
    // After giving up, the slot settles: no spinner, no waiting action, and the placeholder in
    // view in place of the icon.
    EXPECT_TRUE(apps()->getIconGivenUp(1));
    EXPECT_EQ(slot->getChildByName("loader_view"), nullptr);
    EXPECT_TRUE(slot->getChildByName("icon")->isVisible());
    EXPECT_EQ(slot->getNumberOfRunningActions(), 0u);
    // The attempts are counted per app over the whole run, so further refreshes must not start a
    // new series.
    EXPECT_EQ(logged("/icons/1.png"), KQAppManager::kIconAttempts);
}

TEST_F(CrossPromotion, TheFullListLaysOutRowsOfFourBelowTheSafeAreaAndOpensTheTappedApp) {
    // Set before the list opens, so its layout sees the inset. The checks below expect the 80 to
    // come off the top.
    director()->setSafeAreaInsets(0, 0, 0, 80);
    start(catalogue(10));  // nine apps and the game
    KQAppBaseView::openAppView();
    // The list is added to the scene last, so it is the last child.
    auto* list = dynamic_cast<KQAppView*>(scene()->getChildren().back());
    ASSERT_NE(list, nullptr);
    play(0.4);
    Node* rows = list->getUINode()->getChildByName("app");
    ASSERT_EQ(rows->getChildrenCount(), 3u);
    std::vector<std::vector<int>> shown;
    for (Node* row : rows->getChildren())
        shown.push_back(shownIds(row->getChildByName("app")));
    // Nine apps fill two rows and leave one for the third, whose other three slots are hidden.
    EXPECT_EQ(shown, (std::vector<std::vector<int>>{{1, 3, 4, 5}, {6, 7, 8, 9}, {10}}));
    auto* scroll = dynamic_cast<ScrollView*>(list->getChildByName("scroll_view"));
    EXPECT_FLOAT_EQ(scroll->getViewSize().height, 1920 - 80);
    // Loads the same layout with the same alignment to get the back button's place without an
    // inset, so the check doesn't depend on a fixed coordinate.
    RefPtr<Node> backTree(ReaderManager::getNodeFromStudio("kqad/kqad_shuping/kqad_app_fanhui.csb",
                                                           ALIGN_LEFT_TOP, SCALE_SMALL, 680, 1024));
    ASSERT_NE(list->getChildByName("fanhui"), nullptr);
    EXPECT_FLOAT_EQ(list->getChildByName("fanhui")->getPositionY(), backTree->getPositionY() - 80);

    // A tap strays at most 20 points; a longer way is a drag and opens nothing.
    Node* slot = rows->getChildren()[1]->getChildByName("app")->getChildren()[2];  // app 8
    Vec2 at = centreOf(slot->getChildByName("icon"));
    struct Move {
        Vec2 by;
        bool opens;
    };
    // The limit holds for each axis by itself: (19, -19) is about 26.9 points long yet still opens
    // the app, while 21 along one axis doesn't.
    for (const Move& move : {Move{{0, 21}, false}, Move{{-21, 0}, false}, Move{{19, -19}, true}}) {
        auto& events = director()->getEventDispatcher();
        // Cleared for each move, so the count below belongs to that touch alone.
        host->calls.clear();
        events.touchBegan(0, at);
        frames(1);
        events.touchMoved(0, at + move.by);
        frames(1);
        events.touchEnded(0, at + move.by);
        frames(1);
        EXPECT_EQ(host->count("onOpenOther"), move.opens ? 1 : 0) << move.by.x << "," << move.by.y;
    }
    EXPECT_EQ(host->calls.back(), storeLink("com.brimble.CloudPainter"));
    // Just the one tap that opened the store is reported to the service; the two drags are not.
    EXPECT_EQ(logged("/v1/api/moreClick"), 1);
}

TEST_F(CrossPromotion, TheFullListWithoutAppsShowsNoRowsAndKeepsLoading) {
    // A reply that can't be used as a list must count as no list, so the view goes on asking.
    start(failing("garbage", "list"));
    KQAppBaseView::openAppView();
    auto* list = dynamic_cast<KQAppView*>(scene()->getChildren().back());
    ASSERT_NE(list, nullptr);
    play(2.05);
    EXPECT_EQ(list->getUINode()->getChildByName("app")->getChildrenCount(), 0u);
    EXPECT_EQ(logged("/v1/api/appList"), 1 + 1 + 2);  // start-up, at once, then one a second
}

TEST_F(CrossPromotion, TheExitDialogHidesTheBannerWhileOpenAndWaitsForItsSlideBeforeTakingTouches) {
    start();
    for (bool wanted : {true, false}) {
        SCOPED_TRACE(wanted ? "banner wanted" : "no banner");
        if (wanted)
            SDKManager::showBanner();
        else
            SDKManager::hideBanner();
        // Taken after showBanner() above, whose own call is recorded too; only calls made by the
        // dialog should add to it.
        int shows = host->count("showBanner");
        pressBack();
        auto* dialog = dynamic_cast<KQAppTuiChuView*>(scene()->getChildByName("tuichu"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(DataManager::getInstance()->getBannerVisible());
        Node* close = dialog->getUINode()->getChildByName("tuichu")->getChildByName("close");
        frames(2);
        // The button's place is worked out at this moment, so the tap does land on it; it is the
        // dialog that must ignore touches until its slide ends.
        tap(centreOf(close));  // still sliding in
        play(0.5);
        EXPECT_NE(scene()->getChildByName("tuichu"), nullptr);
        tap(centreOf(close));
        play(0.5);
        EXPECT_EQ(scene()->getChildByName("tuichu"), nullptr);
        // Closing brings the banner back only if it was wanted before the dialog opened.
        EXPECT_EQ(host->count("showBanner"), shows + (wanted ? 1 : 0));
        EXPECT_EQ(DataManager::getInstance()->getBannerVisible(), wanted);
    }
    pressBack();
    play(0.5);
    // The name "tuichu" occurs three times on this path: the dialog in the scene, the panel under
    // "root", and the exit button in the panel.
    Node* exit = scene()->getChildByName("tuichu")->getChildByName("root")->getChildByName("tuichu");
    tap(centreOf(exit->getChildByName("tuichu")));
    EXPECT_TRUE(director()->hasEnded());
}

// The dialog's words follow the player's language, whichever of the thirteen; while the service has
// no list the app window shows its empty state, and the apps replace it once the list arrives.
TEST_F(CrossPromotion, TheExitDialogSpeaksThePlayersLanguageAndShowsAnEmptyStateUntilAppsArrive) {
    start(failing("fail", "list"));
    const struct {
        int language;
        const char* word;
    } cases[] = {{LANGUAGE_ZHONGWEN, "zhongwen"}, {LANGUAGE_HANYU, "hanyu"}, {LANGUAGE_DEYU, "deyu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // Changed while no dialog is open, so each round builds a new dialog in the new language.
        LanguageManager::getInstance()->setCurrentLanguage(c.language);
        pressBack();
        play(0.5);
        Node* panel = scene()->getChildByName("tuichu")->getChildByName("root")->getChildByName("tuichu");
        const std::string words = std::string("_") + c.word + ".png";
        EXPECT_EQ(pictureOf(panel), "kqad/kqad_shuping/tuichu/kuang" + words);
        EXPECT_EQ(pictureOf(panel->getChildByName("tuichu")), "kqad/kqad_shuping/tuichu/tuichu" + words);
        EXPECT_EQ(pictureOf(panel->getChildByName("gengguo")), "kqad/kqad_shuping/tuichu/tuijian" + words);
        // The node "kong" holds the empty state, which shows while the app slots are hidden.
        EXPECT_TRUE(panel->getChildByName("kong")->isVisible());
        EXPECT_TRUE(shownIds(panel->getChildByName("app")).empty());
        tap(centreOf(panel->getChildByName("close")));
        play(0.5);
    }
    // The language manager is shared, so the choice is put back before the rest of the test goes
    // on.
    LanguageManager::getInstance()->setCurrentLanguage(LANGUAGE_YINGYU);

    // The dialog and the full list are open together, so one reload shows that both replace their
    // empty state.
    pressBack();
    KQAppBaseView::openAppView();
    auto* list = dynamic_cast<KQAppView*>(scene()->getChildren().back());
    ASSERT_NE(list, nullptr);
    play(0.5);
    Node* panel = scene()->getChildByName("tuichu")->getChildByName("root")->getChildByName("tuichu");
    EXPECT_TRUE(list->getUINode()->getChildByName("kong")->isVisible());
    // Five entries are four apps, more than the dialog's window has slots for, so its three slots
    // all fill.
    reload(catalogue(5));
    // Just over a second, enough for views that look for the list once a second to notice it.
    play(1.05);
    EXPECT_FALSE(panel->getChildByName("kong")->isVisible());
    EXPECT_EQ(shownIds(panel->getChildByName("app")).size(), 3u);
    EXPECT_FALSE(list->getUINode()->getChildByName("kong")->isVisible());
    EXPECT_GT(list->getUINode()->getChildByName("app")->getChildrenCount(), 0u);
}

TEST_F(CrossPromotion, APopUpOpenedAfterAScreenChangeNeverSharesAPriorityWithOneStillOpen) {
    start();
    pressBack();
    auto* dialog = dynamic_cast<PopupView*>(scene()->getChildByName("tuichu"));
    ASSERT_NE(dialog, nullptr);
    // Kept as a number, so the later comparison doesn't need the dialog itself after the screen
    // change.
    int dialogPriority = dialog->getTouchPriority();
    // Without the curtain the dialog stays open across the change, which is the case where a
    // priority could be handed out twice.
    ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    KQAppBaseView::openAppView();
    auto* list = dynamic_cast<PopupView*>(scene()->getChildren().back());
    ASSERT_NE(list, nullptr);
    // A lower value is asked earlier, so the newer pop-up must have the smaller one.
    EXPECT_LT(list->getTouchPriority(), dialogPriority);  // the newer one is asked first
}

TEST_F(CrossPromotion, TheParentalGateOpensTheLinkOnlyForTheRightNumber) {
    // One entry, so app 1 is the only one there is to click.
    start(catalogue(1));
    struct Case {
        bool gate;
        const char* answer;  // "right", "wrong", "close" or "" (none asked)
        int opened;
    };
    for (const Case& c :
         {Case{false, "", 1}, Case{true, "wrong", 0}, Case{true, "close", 0}, Case{true, "right", 1}}) {
        SCOPED_TRACE(std::string(c.gate ? "gate " : "no gate ") + c.answer);
        // The setting outlives the view and the test, hence the reset at the end.
        PublisherSettings::setParentalGate(c.gate);
        host->calls.clear();
        apps()->clickApp(1);
        auto* gate = dynamic_cast<ParentalGateView*>(scene()->getChildByName("parental_gate"));
        EXPECT_EQ(gate != nullptr, c.gate);
        if (gate) {
            // With the gate up, the click alone must not reach the store.
            EXPECT_EQ(host->count("onOpenOther"), 0);
            Node* panel = gate->getUINode()->getChildByName("panel");
            // The close button is the default, and a matching key replaces it. For "close" no key
            // matches; for "wrong" the last key with another number is taken.
            Node* pick = panel->getChildByName("close");
            for (Node* key : panel->getChildren()) {
                if (key->getName() != "key") continue;
                // A key carries its number as its tag, to be compared with the gate's answer.
                bool right = key->getTag() == gate->getAnswer();
                if ((right && std::string(c.answer) == "right") ||
                    (!right && std::string(c.answer) == "wrong"))
                    pick = key;
            }
            tap(centreOf(pick));
            // The gate goes away after any choice, a wrong number included, so another try needs a
            // new click on the app.
            EXPECT_EQ(scene()->getChildByName("parental_gate"), nullptr);
        }
        EXPECT_EQ(host->count("onOpenOther"), c.opened);
        if (c.opened) {
            EXPECT_EQ(host->calls.back(), storeLink("com.brimble.PuppySpa"));
        }
    }
    PublisherSettings::setParentalGate(false);
}
}  // namespace
