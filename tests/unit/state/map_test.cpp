/*
 * Taps levels and steps on the map of a running game and checks the current scene, the flag's
 * position and the number of click sounds. A tap sets the map manager's current level and moves
 * the flag at once; the scene changes 0.3 s later, under a curtain. The map manager is shared by
 * the whole process, so tests put back what they change in it or compare with the value they
 * found.
 */
#include <gtest/gtest.h>

#include "tests/unit/app/GameFixture.h"
#include "tests/unit/app/ShellProbes.h"
#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "state/map/MapManager.h"
#include "state/map/MapView.h"

using namespace engine;
using namespace game::testing;

namespace {
class Map : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);
        openMap();
        // Reset last, so that clicks() counts only the test's own taps.
        audio()->resetCounts();
    }
    // With false the scene changes within the call, so the new view can be fetched on the next
    // line. The map pointer has to be renewed here, as each change to the map brings a new view.
    void openMap() {
        ScreenManager::getInstance()->changeScene(SCENE_MAP, false);
        map = dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode());
        ASSERT_NE(map, nullptr);
    }
    // A level and its step carry the same tag, so the name is needed too. Returns null if no child
    // matches both.
    Node* find(const std::string& name, int tag) const {
        for (Node* child : map->getUINode()->getChildren())
            if (child->getName() == name && child->getTag() == tag) return child;
        return nullptr;
    }
    Node* flag() const { return map->getUINode()->getChildByName("flag"); }
    static int scene() { return ScreenManager::getInstance()->currentScene; }
    static int clicks() { return audio()->getEffectStarts("click_btn.mp3"); }
    MapView* map = nullptr;
};
}  // namespace

// Kept first: in a run of the whole binary the map manager is shared with the tests below.
TEST_F(Map, ARunStartsWithTheFlagOnLevelOneAndEveryLevelOpen) {
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 1);
    EXPECT_EQ(flag()->getPosition(), find("level", 1)->getPosition());
    for (int id = 1; id <= 6; ++id)
        EXPECT_TRUE(MapManager::getInstance()->getMap(id).open) << id;
}

TEST_F(Map, TheFlagStandsOnTheLevelChosenLastWhenTheMapComesBack) {
    tap(centreOf(find("level", 4)));
    EXPECT_EQ(flag()->getPosition(), find("level", 4)->getPosition());  // jumps at the tap
    seconds(0.4);
    EXPECT_EQ(scene(), SCENE_MAKEUP);
    // Lets the curtain finish before the next change is asked for.
    seconds(3);
    ScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    seconds(3.1);
    ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    seconds(3.1);
    // The view from SetUp went with its scene; the flag has to be read from the new one.
    map = dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 4);
    EXPECT_EQ(flag()->getPosition(), find("level", 4)->getPosition());
}

TEST_F(Map, ATouchThatLeavesTheLevelDoesNothingAndTheMapStaysUsable) {
    // An earlier test may have left another level chosen, so the value is compared, not assumed to
    // be 1.
    int before = MapManager::getInstance()->getCurrentMap();
    auto& events = director()->getEventDispatcher();
    events.touchBegan(0, centreOf(find("level", 2)));
    frames(1);
    // The finger leaves the level before it lifts, which cancels the tap.
    events.touchMoved(0, {5, 5});
    frames(1);
    events.touchEnded(0, {5, 5});
    seconds(1);
    ASSERT_EQ(scene(), SCENE_MAP);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), before);

    tap(centreOf(find("level", 2)));
    seconds(0.4);
    EXPECT_EQ(scene(), SCENE_DOLL_DRESSUP);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Map, AStepNodeStartsItsLevel) {
    find("level", 3)->setVisible(false);  // only the step can take the tap
    tap(centreOf(find("step", 3)));
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 3);
    seconds(0.4);
    EXPECT_EQ(scene(), SCENE_BATE);
}

TEST_F(Map, EveryLevelReachesItsActivityUnderTheCurtain) {
    struct Case {
        int level, scene;
    } cases[] = {{1, SCENE_MAKEDOLL_SELECT}, {2, SCENE_DOLL_DRESSUP}, {3, SCENE_BATE},
                 {4, SCENE_MAKEUP},          {5, SCENE_DRESSUP},      {6, SCENE_SHOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        openMap();
        tap(centreOf(find("level", c.level)));
        // The checks stand on both sides of the 0.3 s wait: at 0.25 s the map is still current, at
        // 0.35 s the activity is.
        seconds(0.25);
        EXPECT_EQ(scene(), SCENE_MAP);  // the level waits 0.3 s
        seconds(0.1);
        EXPECT_EQ(scene(), c.scene);
        EXPECT_NE(runningCurtain(), nullptr);
        seconds(1.3);  // built behind the curtain
        Node* view = MainLayer::getInstance()->getUINode();
        EXPECT_NE(view, nullptr);
        EXPECT_EQ(dynamic_cast<MapView*>(view), nullptr);
    }
}

TEST_F(Map, ATappedLevelTakesNoFurtherTapsAndAClosedLevelNone) {
    tap(centreOf(find("level", 5)));
    // Level 5 is still in its wait, so this tap must neither click nor replace the chosen scene.
    tap(centreOf(find("level", 6)));
    EXPECT_EQ(clicks(), 1);
    seconds(0.4);
    EXPECT_EQ(scene(), SCENE_DRESSUP);

    openMap();
    // A reference into the manager's own table, so the change takes effect there; index 1 holds
    // level 2.
    MAP_TYPE& second = MapManager::getInstance()->getLevels()[1];
    second.open = false;
    tap(centreOf(find("level", 2)));
    // Opened again at once for the tests that follow. The level still does not start, because the
    // state at the tap decides.
    second.open = true;
    seconds(0.4);
    EXPECT_EQ(scene(), SCENE_MAP);
    EXPECT_EQ(clicks(), 1);
}

TEST(MapManagerLevels, AnUnknownIdReadsAsAClosedLevelOfThatId) {
    MAP_TYPE level = MapManager::getInstance()->getMap(9);
    EXPECT_EQ(level.id, 9);
    EXPECT_FALSE(level.open);
    // Asking for an unknown id must not add a level.
    EXPECT_EQ(MapManager::getInstance()->getLevels().size(), 6u);
    EXPECT_EQ(MapManager::sceneForLevel(9), 0);
}
