/*
 * Drives the running game's lock table as a player and the host would, then reads the table, the
 * badges and the pop-up layer to see what changed. An unlock goes in order: the host reports a
 * ready video, a tap on a locked tool or list entry shows the spinner, and a close report of true
 * takes the item out of the table. Other tests disturb that order with no video, a video closed
 * early, a tool removed meanwhile or a trip to the background. The last one starts the test
 * program again as a child process on the same settings folder.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "app/AppDelegate.h"
#include "app/layers/UiLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Scene.h"
#include "engine/storage/Settings.h"
#include "services/SDKManager.h"
#include "state/LockManager.h"
#include "state/locks/VideoFailView.h"
#include "state/locks/VideoLoadingView.h"
#include "tests/unit/app/GameFixture.h"
#include "toolkit/ListIconView.h"

extern char** environ;

using namespace engine;
using game::testing::GameFixture;

namespace {
// Tools and list entries share these helpers as Node pointers. The dynamic type picks the
// LockManager calls, since a tool is known by its node name and tag, an entry by its icon name and
// number.
class Locks : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);  // past the logo's curtain, which empties the pop-up layer
    }
    LockManager* locks() { return LockManager::getInstance(); }
    // The scene keeps the node alive after addChild, so the returned pointer is good only while
    // the node stays there. Its size of 100 × 100 puts a badge at half the width and a fifth of
    // the height at (50, 20).
    Node* tool(const char* name, int tag) {
        Node* node = Node::create();
        node->setName(name);
        node->setTag(tag);
        node->setContentSize({100, 100});
        director()->getRunningScene()->addChild(node);
        return node;
    }
    // An entry with a locked number comes back with its badge already on; a tool gets one only
    // through addNodeLock.
    ListIconView* item(const char* name, int number) {
        ListIconView* entry = ListIconView::create();
        entry->setIconName(name);
        entry->setIconNum(number);
        entry->addFile("clear.png", 1);
        director()->getRunningScene()->addChild(entry);
        return entry;
    }
    template <class View>
    int count() {
        int n = 0;
        for (Node* child : UiLayer::getInstance()->getChildren())
            n += dynamic_cast<View*>(child) != nullptr;
        return n;
    }
    // The host reports a video ready, the player taps the tool, the video ends.
    void watch(Node* node, bool toTheEnd) {
        // The ready report has to come before the tap: without it the tap brings up VideoFailView
        // and no spinner.
        SDKManager::onRewardVideoSuccess();
        tapLocked(node);
        // A failed ASSERT leaves only this helper, not the calling test, and the close report
        // below is then not sent.
        ASSERT_EQ(count<VideoLoadingView>(), 1);
        SDKManager::onRewardVideoClose(toTheEnd);
        seconds(0.3);
    }
    void tapLocked(Node* node) {
        if (auto* entry = dynamic_cast<ListIconView*>(node))
            locks()->onClickIconLock(entry);
        else
            locks()->onClickNodeLock(node, true);
    }
    bool isLocked(Node* node) {
        auto* entry = dynamic_cast<ListIconView*>(node);
        return entry ? locks()->getIconIsLock(entry) : locks()->getNodeIsLock(node);
    }
};

// Set in the environment of a later run of the game: the settings folder of the earlier run.
const char* const kEarlierRun = "QUILTORA_EARLIER_RUN";

// One test body plays both runs. The environment variable tells them apart, and its value is the
// folder that launch hands to the settings in the later run.
class LocksAcrossRuns : public Locks {
protected:
    bool launch() override {
        if (laterRun()) engine::Settings::instance().setFolder(std::getenv(kEarlierRun));
        return true;
    }
    static bool laterRun() { return std::getenv(kEarlierRun) != nullptr; }
};
}  // namespace

// The table, a tool and a list entry must agree on each name and number. The cases try odd numbers
// and the ends of the ranges: kouhong is locked at 12 but not at 14, yanse at 8 but not at 10.
TEST_F(Locks, TheInitialTableLocksEverySecondChoiceOfToolsAndListEntries) {
    EXPECT_EQ(locks()->getLocks().size(), 96u);
    struct Case {
        const char* name;
        int number;
        bool locked;
    } cases[] = {{"icon_makeup_kouhong", 12, true},      {"icon_makeup_kouhong", 13, false},
                 {"icon_makeup_kouhong", 14, false},     {"icon_dressup_girl_toufa", 16, true},
                 {"icon_dressup_girl_toufa", 17, false}, {"icon_dressup_doll_yanse", 8, true},
                 {"icon_dressup_doll_yanse", 10, false}, {"somethingelse", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.number));
        EXPECT_EQ(locks()->isLocked(c.name, c.number), c.locked);
        // A tool by its node name and tag, badged at a fifth of its height.
        Node* node = tool(c.name, c.number);
        EXPECT_EQ(locks()->getNodeIsLock(node), c.locked);
        // Called for unlocked tools too: it goes by the table and must add no badge to them.
        locks()->addNodeLock(node);
        Node* badge = node->getChildByName("lock_ad_buy");
        EXPECT_EQ(badge != nullptr, c.locked);
        if (badge) {
            EXPECT_EQ(badge->getPosition(), Vec2(50, 20));
        }
        // A list entry by its icon name and number, badged at two fifths of its height.
        ListIconView* entry = item(c.name, c.number);
        EXPECT_EQ(locks()->getIconIsLock(entry), c.locked);
        badge = entry->getChildByName("lock_ad_buy");
        EXPECT_EQ(badge != nullptr, c.locked);
        Size size = entry->getContentSize();
        if (badge) {
            EXPECT_EQ(badge->getPosition(), Vec2(size.width * 0.5f, size.height * 0.4f));
        }
    }
    // An entry is not a tool: its node name and tag lock nothing.
    ListIconView* entry = item("icon_makeup_kouhong", 13);
    // Name and tag now match the locked row kouhong 12, while the icon number is the free 13. The
    // answer has to follow 13.
    entry->setName("icon_makeup_kouhong");
    entry->setTag(12);
    EXPECT_FALSE(locks()->getIconIsLock(entry));
}

// Within a group the names change fastest: all of them at 2, then all at 4. Ten names at 2 to 8
// fill rows 0 to 39, eight names at 2 to 12 fill 40 to 87, and toufa at 2 to 16 fills 88 to 95: 40
// + 48 + 8 = 96.
TEST_F(Locks, TheTableRunsThroughTheGroupsNumberByNumber) {
    const std::vector<LOCK_TYPE>& table = locks()->getLocks();
    ASSERT_EQ(table.size(), 96u);
    struct Case {
        size_t index;
        const char* name;
        int number;
    } cases[] = {{0, "icon_dressup_doll_yanse", 2},  {9, "icon_dressup_girl_xianglian", 2},
                 {10, "icon_dressup_doll_yanse", 4}, {39, "icon_dressup_girl_xianglian", 8},
                 {40, "icon_makeup_yanjing", 2},     {47, "icon_dressup_girl_lianyiqun", 2},
                 {48, "icon_makeup_yanjing", 4},     {87, "icon_dressup_girl_lianyiqun", 12},
                 {88, "icon_dressup_girl_toufa", 2}, {95, "icon_dressup_girl_toufa", 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(table[c.index].name, c.name) << c.index;
        EXPECT_EQ(table[c.index].number, c.number) << c.index;
    }
}

TEST_F(Locks, WithoutAReadyVideoTheHostIsAskedAndNoSpinnerShows) {
    Node* node = tool("icon_makeup_meimao", 4);
    // With no video ready, the second argument decides whether the player is told: false opens no
    // failure pop-up, true does.
    locks()->onClickNodeLock(node, false);
    EXPECT_EQ(count<VideoFailView>(), 0);
    locks()->onClickNodeLock(node, true);
    EXPECT_EQ(count<VideoLoadingView>(), 0);
    EXPECT_EQ(count<VideoFailView>(), 1);
    EXPECT_TRUE(locks()->getNodeIsLock(node));
}

TEST_F(Locks, TheFailurePopUpBlocksTheScreenAndClosesOnATapOnOk) {
    int touches = 0;
    auto* below = TouchListener::create();
    below->onTouchBegan = [&touches](Touch*, Event*) { return ++touches, true; };
    director()->getEventDispatcher().addListenerWithFixedPriority(below, -2);  // just behind pop-ups
    locks()->onClickNodeLock(tool("icon_makeup_meimao", 4), true);
    ASSERT_EQ(count<VideoFailView>(), 1);
    Node* ok = nullptr;
    for (Node* child : UiLayer::getInstance()->getChildren())
        if (auto* view = dynamic_cast<VideoFailView*>(child)) ok = view->getUINode()->getChildByName("ok");
    ASSERT_NE(ok, nullptr);
    const Vec2 onOk = centreOf(ok), offOk{60, 60};
    auto& events = director()->getEventDispatcher();

    // Begun beside the button, whether it ends there or on the button: the pop-up stays and the
    // screen below gets nothing.
    for (Vec2 end : {offOk, onOk}) {
        events.touchBegan(0, offOk);
        frames(1);
        events.touchEnded(0, end);
        frames(1);
        EXPECT_EQ(count<VideoFailView>(), 1);
    }
    // Begun on the button and slid off: the pop-up stays.
    events.touchBegan(0, onOk);
    frames(1);
    events.touchEnded(0, offOk);
    frames(1);
    EXPECT_EQ(count<VideoFailView>(), 1);
    EXPECT_EQ(touches, 0);
    // Begun and ended on the button: closed, and the screen takes touches again.
    events.touchBegan(0, onOk);
    frames(1);
    events.touchEnded(0, onOk);
    frames(1);
    EXPECT_EQ(count<VideoFailView>(), 0);
    // The point that was blocked before now reaches the listener, which also proves that the zero
    // above was the pop-up's doing and not a listener that never fires.
    tap(offOk);
    EXPECT_EQ(touches, 1);
    director()->getEventDispatcher().removeListener(below);
}

TEST_F(Locks, OnlyAVideoWatchedToTheEndUnlocksTheItemTappedForIt) {
    struct Case {
        const char* what;
        Node* first;
        Node* second;
    } cases[] = {{"tools", tool("icon_makeup_meimao", 4), tool("icon_makeup_meimao", 6)},
                 {"list entries", item("icon_makeup_kouhong", 4), item("icon_makeup_kouhong", 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio()->resetCounts();
        locks()->addNodeLock(c.first);
        locks()->addNodeLock(c.second);
        watch(c.first, false);
        EXPECT_EQ(count<VideoLoadingView>(), 0);
        EXPECT_TRUE(isLocked(c.first));
        // The first item's video was broken off, so it is still locked here. The unlock must go to
        // the item tapped last, not to the one left from the earlier tap.
        watch(c.second, true);
        EXPECT_TRUE(isLocked(c.first));
        EXPECT_NE(c.first->getChildByName("lock_ad_buy"), nullptr);
        EXPECT_FALSE(isLocked(c.second));
        EXPECT_EQ(c.second->getChildByName("lock_ad_buy"), nullptr);
        EXPECT_EQ(audio()->getEffectStarts("lingling.mp3"), 1);
        watch(c.first, true);
        EXPECT_FALSE(isLocked(c.first));
        EXPECT_EQ(locks()->getOpenLock(), nullptr);
    }
}

TEST_F(Locks, AToolThatLeavesBeforeTheVideoEndsIsNotUnlocked) {
    Node* node = tool("icon_makeup_meimao", 8);
    SDKManager::onRewardVideoSuccess();
    locks()->onClickNodeLock(node, true);
    node->removeFromParent();
    SDKManager::onRewardVideoClose(true);
    seconds(0.5);
    // Asked by name and number, because the node may have been freed when the scene let go of it.
    EXPECT_TRUE(locks()->isLocked("icon_makeup_meimao", 8));
}

// The wait runs from the return to the foreground, not from the tap. After 2.5 seconds the spinner
// still stands and blocks touches, a second later it is gone, so the limit lies between the two.
TEST_F(Locks, ASpinnerTheHostNeverAnswersGoesSoonAfterTheGameIsBackInFront) {
    ListIconView* entry = item("icon_makeup_saihong", 10);
    int touches = 0;
    auto* below = TouchListener::create();
    below->onTouchBegan = [&touches](Touch*, Event*) { return ++touches, true; };
    director()->getEventDispatcher().addListenerWithFixedPriority(below, -2);  // just behind pop-ups
    auto tapScreen = [this] { tap({540, 960}); };

    SDKManager::onRewardVideoSuccess();
    tapLocked(entry);
    ASSERT_EQ(count<VideoLoadingView>(), 1);
    EXPECT_EQ(AudioEngine::instance().getMusicVolume(), 0);
    AppDelegate app;
    app.applicationDidEnterBackground();
    frames(600);  // no time passes in the background
    app.applicationWillEnterForeground();
    seconds(2.5);
    tapScreen();
    EXPECT_EQ(count<VideoLoadingView>(), 1);  // the host still has time to report
    EXPECT_EQ(touches, 0);
    seconds(1);
    EXPECT_EQ(count<VideoLoadingView>(), 0);
    EXPECT_EQ(AudioEngine::instance().getMusicVolume(), 1);
    tapScreen();
    EXPECT_EQ(touches, 1);
    EXPECT_TRUE(isLocked(entry));  // as after a video closed early

    // The host's report comes after all: the entry it was shown for is unlocked, once.
    SDKManager::onRewardVideoClose(true);
    seconds(0.3);
    EXPECT_FALSE(isLocked(entry));
    // The first report used up the waiting entry, so this one finds nothing to unlock and the
    // sound count stays at 1.
    SDKManager::onRewardVideoClose(true);
    seconds(0.3);
    EXPECT_EQ(audio()->getEffectStarts("lingling.mp3"), 1);
}

TEST_F(Locks, AReportInTimeAfterTheForegroundUnlocksAsUsual) {
    Node* node = tool("icon_makeup_yanxian", 12);
    SDKManager::onRewardVideoSuccess();
    tapLocked(node);
    AppDelegate app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    app.applicationDidEnterBackground();  // a second cycle does not start a second wait
    app.applicationWillEnterForeground();
    seconds(1);
    SDKManager::onRewardVideoClose(true);
    // Runs well past the spinner's time limit, so a wait left over from either foreground would
    // show its effect before the checks.
    seconds(5);
    EXPECT_EQ(count<VideoLoadingView>(), 0);
    EXPECT_FALSE(isLocked(node));
    EXPECT_EQ(audio()->getEffectStarts("lingling.mp3"), 1);
    // A foreground with no video showing changes nothing.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    seconds(4);
    EXPECT_EQ(AudioEngine::instance().getMusicVolume(), 1);
}

// The test plays the first run, then starts itself again in a process of its own on the same settings
// folder, as the later run.
TEST_F(LocksAcrossRuns, ARestartLocksEverythingAgain) {
    ListIconView* entry = item("icon_dressup_girl_erhuan", 6);
    Node* node = tool("icon_dressup_girl_toufa", 14);
    // The later run leaves here, before the spawn below, so one child is started and not a chain
    // of them.
    if (laterRun()) {
        EXPECT_EQ(locks()->getLocks().size(), 96u);
        EXPECT_TRUE(isLocked(entry));
        EXPECT_TRUE(isLocked(node));
        return;
    }
    size_t before = locks()->getLocks().size();
    watch(entry, true);
    watch(node, true);
    ASSERT_FALSE(isLocked(entry));
    ASSERT_FALSE(isLocked(node));
    ASSERT_EQ(locks()->getLocks().size(), before - 2);

    std::string filter = "--gtest_filter=LocksAcrossRuns.ARestartLocksEverythingAgain";
    // Linux's link to the running program, so the child is the same binary wherever it lies.
    // posix_spawn wants writable strings and a null at the end of argv.
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    // Has to precede the spawn, since the child gets its copy of the environment at that moment.
    // It is unset afterwards so that laterRun() is false again in this process.
    setenv(kEarlierRun, dataFolder.c_str(), 1);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, argv, environ), 0);
    unsetenv(kEarlierRun);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // GoogleTest's result becomes the child's exit status, so a failed EXPECT over there arrives
    // here as a value other than 0.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the later run found entries unlocked";
}
