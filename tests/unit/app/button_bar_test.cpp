/*
 * Drives the button bar of a started game and checks where its buttons sit, how its fan unfolds
 * and folds, what it offers on different screens and what its buttons do to the screen, the sound
 * and the stored settings. Tests act through simulated touches or by calling the bar's handlers
 * directly, then read the result from the node tree, the recorded audio and the settings file.
 * Movement advances with the virtual clock, so resting positions are read after enough frames have
 * run. The bar, the screen manager and the layers are shared instances, so most tests first bring
 * up the screen they need.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "ShellProbes.h"
#include "app/layers/ButtonLayer.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/screens/HomeView.h"
#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "state/map/MapView.h"

using namespace engine;
using namespace game::testing;

namespace {
// The picture name is the key by which a button is found. The on and off variants are separate
// buttons that swap visibility, not one button that changes its picture.
constexpr const char* kSetOn = "mainbtn_set_on.png";
constexpr const char* kSetOff = "mainbtn_set_off.png";
constexpr const char* kHome = "mainbtn_home.png";
constexpr const char* kMusicOn = "mainbtn_music_on.png";
constexpr const char* kMusicOff = "mainbtn_music_off.png";
constexpr const char* kNext = "mainbtn_next.png";
constexpr const char* kSave = "mainbtn_save.png";
constexpr const char* kCommon = "mainbtn_common.png";
constexpr const char* kMap = "mainbtn_map.png";

// Compares positions in the parent's space, so a button is measured from its menu's origin and not
// from the window corner.
void expectAt(const Node* node, Vec2 expected, float tolerance = 0.05f) {
    EXPECT_NEAR(node->getPositionX(), expected.x, tolerance);
    EXPECT_NEAR(node->getPositionY(), expected.y, tolerance);
}

class ButtonBar : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Runs 240 frames, so that no start-up transition is still in progress when a test begins.
        seconds(4);  // home is up and its curtain gone
    }
    static ButtonLayer* bar() { return ButtonLayer::getInstance(); }
    static ScreenManager* screens() { return ScreenManager::getInstance(); }
    // Read anew on each call instead of being stored, because the layout test changes the window
    // size between its cases.
    static float ss() { return screens()->getScreenSmallScale(680, 1024); }
    // One fan step: a settings button and a margin, scaled.
    static float stepY() { return (barButton(kSetOn)->getContentSize().height + 10) * ss(); }
    // The horizontal step is for the home button, which unfolds sideways; the other fan buttons
    // stack downwards by stepY().
    static float stepX() { return (barButton(kSetOn)->getContentSize().width + 10) * ss(); }
    // The settings button rests at the origin of its menu, so the menu's position is also where
    // that button stands.
    static Vec2 barHome() { return barButton(kSetOn)->getParent()->getPosition(); }
    static Node* crossPromotion() { return bar()->getZhuAnNiuView(); }
    static bool shown(const char* picture) { return barButton(picture)->isVisible(); }
    // Builds a screen without the curtain and lets the bar's closing moves finish.
    void show(int scene) {
        screens()->changeScene(scene, false);
        seconds(0.5);
    }
    // Goes through the touch dispatcher and takes two frames, so it also tests whether the bar
    // receives the touch; calling a handler or activate() skips that path.
    void tapButton(const char* picture) { tap(worldPosition(barButton(picture))); }
    // Counts since the last resetCounts(), which is why tests reset just before the action they
    // measure.
    static int clicks() { return audio()->getEffectStarts("click_btn.mp3"); }
    // Finds a level by its tag among the map's nodes. The result is null when another screen is up
    // or the tag is absent, so callers assert on it before using it.
    Node* mapLevel(int tag) {
        auto* map = dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode());
        if (!map) return nullptr;
        for (Node* child : map->getUINode()->getChildren())
            if (child->getName() == "level" && child->getTag() == tag) return child;
        return nullptr;
    }
};
}  // namespace

// The shared bar is laid out once per process; a bar of its own sees each window and safe area.
TEST_F(ButtonBar, LayoutStartsBelowTheSafeAreaAndKeepsOneMarginFromTheEdges) {
    struct Case {
        Size window;
        // The bottom inset enters none of the expected positions: the cases with 40 and 120 show
        // that the layout does not depend on it.
        float bottomInset, topInset;
        float topLine;  // the top inset, truncated
    } cases[] = {{{1080, 1920}, 0, 0, 0}, {{1080, 1920}, 40, 80.6f, 80}, {{1536, 2048}, 120, 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topInset);
        director()->setWinSize(c.window);
        director()->setSafeAreaInsets(0, c.bottomInset, 0, c.topInset);
        ButtonLayer* fresh = ButtonLayer::create();
        director()->getRunningScene()->addChild(fresh);
        seconds(0.5);

        // Both scales are taken after the window is set, since the expected positions must belong
        // to this case's window.
        float small = ss(), big = screens()->getScreenBigScale(680, 1024);
        MenuItem* setOn = barButton(kSetOn, fresh);
        float y0 =
            c.window.height - (c.topLine + 0.5f * barButton(kHome, fresh)->getContentSize().height * big);
        // The next button pulses up to 1.2 times its size: at its largest it keeps one margin from the
        // right edge and from the top line.
        MenuItem* next = barButton(kNext, fresh);
        // The factor 0.6 is half of the 1.2 pulse. A picture 100 wide at scale 1 must have its
        // centre 70 from the right edge: 60 for half the enlarged picture and 10 for the margin.
        Size size = next->getContentSize();
        float nextY = std::min(y0, c.window.height - c.topLine - (size.height * 0.6f + 10) * small);
        expectAt(next, {c.window.width - (size.width * 0.6f + 10) * small, nextY});
        expectAt(next->getParent(), {0, 0});
        Vec2 home{(setOn->getContentSize().width * 0.5f + 10) * small, y0};
        expectAt(setOn->getParent(), home);
        EXPECT_FLOAT_EQ(setOn->getScale(), small);

        // Closed: the settings button, the map button one step below, cross-promotion below that.
        float step = (setOn->getContentSize().height + 10) * small;
        expectAt(setOn, {0, 0});
        EXPECT_TRUE(setOn->isVisible());
        EXPECT_FALSE(barButton(kSetOff, fresh)->isVisible());
        expectAt(barButton(kMap, fresh), {0, -step});
        expectAt(fresh->getZhuAnNiuView(), home - Vec2(0, 2 * step + 20));
        fresh->removeFromParent();
    }
}

TEST_F(ButtonBar, OpeningAndClosingTheFanPlacesEveryButton) {
    struct Case {
        int scene;
        bool mapShown;
        // Open, music, save and common take steps 1 to 3. A hidden map button leaves step 4 to
        // cross-promotion; a visible one takes it and pushes cross-promotion to 5. Closed, the
        // same choice gives 1 or 2.
        int openSteps, closedSteps;  // how far below the settings button cross-promotion stops
    } cases[] = {{SCENE_MAP, false, 4, 1}, {SCENE_SHOW, true, 5, 2}, {SCENE_MAKEUP, true, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        show(c.scene);
        audio()->resetCounts();
        tapButton(kSetOn);
        Node* home = barButton(kHome);
        float farthest = 0, steepest = 0;
        // Samples each of the 30 frames, because the overshoot and the tilt exist only during the
        // move and are gone at rest.
        for (int i = 0; i < 30; ++i) {
            frames(1);
            farthest = std::max(farthest, home->getPositionX());
            steepest = std::max(steepest, home->getRotation());
        }
        EXPECT_EQ(clicks(), 1);
        EXPECT_GT(farthest, stepX() + 5);  // the back-out ease overshoots
        // Frames can fall on either side of the peak, hence the tolerance of 3 around 60.
        EXPECT_NEAR(steepest, 60, 3);
        EXPECT_FLOAT_EQ(home->getRotation(), 0);

        EXPECT_FALSE(shown(kSetOn));
        EXPECT_TRUE(shown(kSetOff));
        EXPECT_TRUE(shown(kHome));
        EXPECT_TRUE(shown(kMusicOn));
        EXPECT_FALSE(shown(kMusicOff));
        EXPECT_TRUE(shown(kSave));
        EXPECT_TRUE(shown(kCommon));
        EXPECT_EQ(shown(kMap), c.mapShown);
        expectAt(home, {stepX(), 0});
        expectAt(barButton(kMusicOn), {0, -stepY()});
        // The hidden music button travels with the visible one, so a toggle can swap them in
        // place.
        expectAt(barButton(kMusicOff), {0, -stepY()});
        expectAt(barButton(kSave), {0, -2 * stepY()});
        expectAt(barButton(kCommon), {0, -3 * stepY()});
        // Checked even where the map button is hidden: it moves with the fan on every screen, and
        // only its visibility depends on the screen.
        expectAt(barButton(kMap), {0, -4 * stepY()});
        expectAt(crossPromotion(), barHome() - Vec2(0, c.openSteps * stepY() + 20));

        tapButton(kSetOff);
        seconds(0.5);
        EXPECT_EQ(clicks(), 2);
        EXPECT_TRUE(shown(kSetOn));
        EXPECT_FALSE(shown(kSetOff));
        for (const char* folded : {kHome, kMusicOn, kMusicOff, kSave, kCommon}) {
            EXPECT_FALSE(shown(folded)) << folded;
            expectAt(barButton(folded), {0, 0});
        }
        EXPECT_EQ(shown(kMap), c.mapShown);
        expectAt(barButton(kMap), {0, -stepY()});
        expectAt(crossPromotion(), barHome() - Vec2(0, c.closedSteps * stepY() + 20));
    }
}

TEST_F(ButtonBar, ReopeningTheFanWhileItClosesEndsOpen) {
    show(SCENE_SHOW);
    bar()->onSetOn(nullptr);
    seconds(0.5);
    bar()->onSetOff(nullptr);
    // Six frames into the closing the buttons are still on their way, so the reopening has to
    // override the rest of that move, including the hiding at its end.
    seconds(0.1);
    bar()->onSetOn(nullptr);
    seconds(0.6);
    EXPECT_FALSE(shown(kSetOn));
    EXPECT_TRUE(shown(kSetOff));
    for (const char* opened : {kHome, kMusicOn, kSave, kCommon, kMap})
        EXPECT_TRUE(shown(opened)) << opened;
    expectAt(barButton(kHome), {stepX(), 0});
    expectAt(barButton(kMap), {0, -4 * stepY()});
}

TEST_F(ButtonBar, WithTheFanOpenATapOnEmptySpaceClosesItSilentlyAndReachesNothingBelow) {
    show(SCENE_MAP);
    bar()->onSetOn(nullptr);
    seconds(0.5);
    audio()->resetCounts();
    Node* level = mapLevel(1);
    ASSERT_NE(level, nullptr);
    tap(centreOf(level));
    // A full second gives a wrongly started screen change time to show itself before the checks
    // that nothing happened.
    seconds(1);
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(shown(kSetOn));
    EXPECT_FALSE(shown(kSetOff));
    EXPECT_EQ(screens()->currentScene, SCENE_MAP);
    EXPECT_EQ(runningCurtain(), nullptr);

    // Closed, the bar lets the same tap through to the map.
    level = mapLevel(1);
    ASSERT_NE(level, nullptr);
    tap(centreOf(level));
    seconds(0.5);
    EXPECT_EQ(screens()->currentScene, SCENE_MAKEDOLL_SELECT);
}

TEST_F(ButtonBar, ShowingTheNextButtonTwiceSparklesAndChimesOnce) {
    show(SCENE_MAKEDOLL_CAIQIE);
    // Starts from hidden, because the effects belong to the change from hidden to visible; the
    // second of the two calls below finds the button already shown and must add nothing.
    bar()->setNextVisible(false);
    audio()->resetCounts();
    // Collects afresh on each call, so no list of particle nodes is kept while effects come and
    // go.
    auto sparkles = [] {
        std::vector<ParticleSystem*> found;
        for (Node* child : EffectLayer::getInstance()->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(child)) found.push_back(p);
        return found;
    };
    bar()->setNextVisible(true);
    bar()->setNextVisible(true);
    EXPECT_TRUE(shown(kNext));
    EXPECT_EQ(audio()->getEffectStarts("lingling.mp3"), 1);
    ASSERT_EQ(sparkles().size(), 1u);
    EXPECT_EQ(sparkles()[0]->getPosition(), worldPosition(barButton(kNext)));

    bar()->setNextVisible(false);
    EXPECT_FALSE(shown(kNext));
    bar()->setNextVisible(true);
    EXPECT_EQ(audio()->getEffectStarts("lingling.mp3"), 2);
}

// The bar's own table, without building the screens (step screens hide the next button themselves).
TEST_F(ButtonBar, EachScreenConfiguresTheBarAndClosesTheFan) {
    struct Case {
        int scene;
        bool bar, next, map;
    } cases[] = {{SCENE_MAP, true, false, false},           {SCENE_SHOW, true, false, true},
                 {SCENE_MAKEDOLL_SELECT, true, true, true}, {SCENE_MAKEDOLL_SAIMIANHUA, true, true, true},
                 {SCENE_DOLL_DRESSUP, true, true, true},    {SCENE_BATE, true, true, true},
                 {SCENE_BATE2, true, true, true},           {SCENE_MAKEUP, true, true, true},
                 {SCENE_DRESSUP, true, true, true},         {SCENE_LOGO, false, false, false},
                 {SCENE_HOME, false, false, false},         {SCENE_NO_SCREEN, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // An earlier case may have left the bar hidden, and the fan is opened so that closing it
        // is really tested.
        bar()->setVisible(true);
        bar()->onSetOn(nullptr);
        seconds(0.5);
        // Setting the scene number directly and then calling the bar's changeScene() applies the
        // bar's rules without building a screen.
        screens()->currentScene = c.scene;
        bar()->changeScene();
        seconds(0.5);
        EXPECT_EQ(bar()->isVisible(), c.bar);
        if (c.bar) {
            EXPECT_EQ(shown(kNext), c.next);
            EXPECT_EQ(shown(kMap), c.map);
        }
        // Holds for hidden bars too, since a button's own visibility flag is independent of its
        // parent's.
        EXPECT_TRUE(shown(kSetOn));
        EXPECT_FALSE(shown(kSetOff));
    }
}

TEST_F(ButtonBar, NextRunsTheWorkshopAndTheBathWithoutTheCurtainAndEverythingElseBackToTheMap) {
    // Scenes 5 to 9 and 12 each lead to the following number, as 5 to 6; the ends of those runs,
    // 10 and 13, and the remaining scenes lead to 4, the map.
    struct Case {
        int from, to;
        bool curtain;
    } cases[] = {{5, 6, false}, {6, 7, false}, {7, 8, false}, {8, 9, false}, {9, 10, false}, {12, 13, false},
                 {10, 4, true}, {11, 4, true}, {13, 4, true}, {14, 4, true}, {15, 4, true},  {16, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        show(c.from);
        // Weak: the leaving screen may be freed and its address handed to the next one.
        WeakRef<Node> leaving = MainLayer::getInstance()->getUINode();
        ASSERT_TRUE(leaving);
        audio()->resetCounts();
        barButton(kNext)->activate();
        EXPECT_EQ(clicks(), 1);
        // The scene number changes at once, before any frame runs. Under the curtain the new
        // screen is looked at only after 186 frames.
        EXPECT_EQ(screens()->currentScene, c.to);
        EXPECT_EQ(runningCurtain() != nullptr, c.curtain);
        if (c.curtain) seconds(3.1);
        Node* arrived = MainLayer::getInstance()->getUINode();
        EXPECT_NE(arrived, nullptr);
        // If the old screen was freed, the weak reference yields null, so this check relies on the
        // preceding one that the new screen exists.
        EXPECT_NE(arrived, leaving.get());
        if (c.to == SCENE_MAP) {
            EXPECT_NE(dynamic_cast<MapView*>(arrived), nullptr);
        }
    }
}

TEST_F(ButtonBar, MapAndHomeButtonsChangeScreenUnderTheCurtainWithOneClick) {
    show(SCENE_SHOW);
    audio()->resetCounts();
    tapButton(kMap);  // the closed bar offers it
    EXPECT_EQ(screens()->currentScene, SCENE_MAP);
    EXPECT_NE(runningCurtain(), nullptr);
    EXPECT_EQ(clicks(), 1);
    seconds(3.1);
    EXPECT_NE(dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_FALSE(shown(kMap));

    tapButton(kSetOn);
    seconds(0.5);
    // Resets after the fan is open, so the click that opened it is not counted with the home
    // button's.
    audio()->resetCounts();
    tapButton(kHome);
    EXPECT_EQ(screens()->currentScene, SCENE_HOME);
    EXPECT_NE(runningCurtain(), nullptr);
    EXPECT_EQ(clicks(), 1);  // the fan closes without a sound of its own
    seconds(3.1);
    EXPECT_NE(dynamic_cast<HomeView*>(MainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(shown(kSetOn));
}

TEST_F(ButtonBar, TheMusicToggleSwitchesButtonsVolumeAndTheStoredSwitch) {
    show(SCENE_SHOW);
    tapButton(kSetOn);
    seconds(0.5);
    audio()->resetCounts();
    tapButton(kMusicOn);
    EXPECT_EQ(clicks(), 1);  // played before the sound goes off
    EXPECT_FALSE(SoundManager::getInstance()->getSoundFlag());
    EXPECT_FALSE(shown(kMusicOn));
    EXPECT_TRUE(shown(kMusicOff));
    EXPECT_FLOAT_EQ(AudioEngine::instance().getMusicVolume(), 0);
    // Read back from disk right after the tap, so the switch must be written at once. A missing
    // file or entry gives an empty optional, which does not equal false and fails as well.
    EXPECT_EQ(storedSoundFlag(), false);
    seconds(0.4);
    EXPECT_FLOAT_EQ(barButton(kMusicOff)->getScale(), ss());  // squashed and restored

    // Folding and opening again offers the music-off picture.
    bar()->onSetOff(nullptr);
    seconds(0.5);
    bar()->onSetOn(nullptr);
    seconds(0.5);
    EXPECT_FALSE(shown(kMusicOn));
    EXPECT_TRUE(shown(kMusicOff));

    tapButton(kMusicOff);
    // The count is still the 1 from switching off: the reset was before that tap, and this click
    // is silent.
    EXPECT_EQ(clicks(), 1);  // sound is still off when the click plays
    EXPECT_TRUE(SoundManager::getInstance()->getSoundFlag());
    EXPECT_TRUE(shown(kMusicOn));
    EXPECT_FALSE(shown(kMusicOff));
    EXPECT_FLOAT_EQ(AudioEngine::instance().getMusicVolume(), 1);
    EXPECT_EQ(storedSoundFlag(), true);
}

TEST_F(ButtonBar, DuringADragTheBarSlidesAsideEvenlyAndBack) {
    show(SCENE_MAKEUP);
    Node* mainMenu = barButton(kSetOn)->getParent();
    Node* nextMenu = barButton(kNext)->getParent();
    Vec2 home = barHome();
    float away = 200 * ss();
    float crossY = crossPromotion()->getPositionY();

    bar()->onDropStartAction();
    // Nine frames, half of the eighteen that a 0.3 s slide takes.
    seconds(0.15);
    expectAt(mainMenu, home - Vec2(away / 2, 0), 1);  // no easing: halfway at half time
    seconds(0.2);
    expectAt(mainMenu, home - Vec2(away, 0));
    // The next button's menu leaves to the right while the main menu and cross-promotion leave to
    // the left, all by the same distance.
    expectAt(nextMenu, {away, 0});
    expectAt(crossPromotion(), {home.x - away, crossY});

    bar()->onDropEndAction();
    // Slightly longer than the slide, so the checks see the bar at rest, back at the positions
    // recorded before the drag.
    seconds(0.35);
    expectAt(mainMenu, home);
    expectAt(nextMenu, {0, 0});
    expectAt(crossPromotion(), {home.x, crossY});
}
