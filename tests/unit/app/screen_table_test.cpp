// The screen table as start-up fills it: every scene id builds its own screen, and the switcher asks
// the screen being left to store its look.
#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

#include "GameFixture.h"
#include "app/layers/MainLayer.h"
#include "app/screens/HomeView.h"
#include "app/screens/LogoView.h"
#include "app/screens/ScreenManager.h"
#include "app/screens/ScreenTable.h"
#include "state/map/MapView.h"
#include "styling/Bate2View.h"
#include "styling/BateView.h"
#include "styling/DressUpView.h"
#include "styling/MakeUpView.h"
#include "styling/ShowView.h"
#include "workshop/DollDressUpView.h"
#include "workshop/MakeDollCaiQieView.h"
#include "workshop/MakeDollFengXianView.h"
#include "workshop/MakeDollMianHuaView.h"
#include "workshop/MakeDollSaiMianHuaView.h"
#include "workshop/MakeDollSelectView.h"
#include "workshop/MakeDollTanMianHuaView.h"

using game::testing::GameFixture;

namespace {
using ScreenTableTest = GameFixture;

// Kept outside the screens because the table creates them and the switcher drops them, so the test
// has no instance to ask.
struct Saved {
    int faces = 0, dolls = 0;
};
Saved saved;

// A screen of the game that counts what it is asked to store.
template <class Screen>
class Counting : public Screen {
public:
    // Must build the Counting type itself: a create inherited from Screen would give a plain
    // screen, and nothing would be counted.
    static Counting* create() { return engine::create<Counting>(); }
    // Does not call the base version, so the count goes up but the screen's own storing does not
    // run.
    void onSaveFace() override { ++saved.faces; }
    void onSaveDoll() override { ++saved.dolls; }
};
}  // namespace

TEST_F(ScreenTableTest, EverySceneIdBuildsItsOwnScreen) {
    const struct {
        int scene;
        // A type_info cannot be copied into a table; type_index wraps it and compares by type.
        std::type_index view;
    } cases[] = {{SCENE_LOGO, typeid(LogoView)},
                 {SCENE_HOME, typeid(HomeView)},
                 {SCENE_MAP, typeid(MapView)},
                 {SCENE_MAKEDOLL_SELECT, typeid(MakeDollSelectView)},
                 {SCENE_MAKEDOLL_CAIQIE, typeid(MakeDollCaiQieView)},
                 {SCENE_MAKEDOLL_FENGXIAN, typeid(MakeDollFengXianView)},
                 {SCENE_MAKEDOLL_MIANHUA, typeid(MakeDollMianHuaView)},
                 {SCENE_MAKEDOLL_TANMIANHUA, typeid(MakeDollTanMianHuaView)},
                 {SCENE_MAKEDOLL_SAIMIANHUA, typeid(MakeDollSaiMianHuaView)},
                 {SCENE_DOLL_DRESSUP, typeid(DollDressUpView)},
                 {SCENE_BATE, typeid(BateView)},
                 {SCENE_BATE2, typeid(Bate2View)},
                 {SCENE_MAKEUP, typeid(MakeUpView)},
                 {SCENE_DRESSUP, typeid(DressUpView)},
                 {SCENE_SHOW, typeid(ShowView)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ScreenManager::getInstance()->changeScene(c.scene, false);
        engine::Node* view = MainLayer::getInstance()->getUINode();
        // Has to stop the test here, since typeid on a dereferenced null pointer throws.
        ASSERT_NE(view, nullptr);
        // Compares the exact dynamic type, where a dynamic_cast would also accept a class derived
        // from the expected one. No time passes between the cases, so the logo cannot hand over to
        // home in the middle of the loop.
        EXPECT_EQ(std::type_index(typeid(*view)), c.view);
    }
    for (int scene : {int(SCENE_NONE), int(SCENE_NO_SCREEN), 17})
        EXPECT_EQ(ScreenTable::getInstance()->create(scene), nullptr) << scene;
}

TEST_F(ScreenTableTest, LeavingAScreenStoresTheLookItCarries) {
    ScreenTable& table = *ScreenTable::getInstance();
    // Adding under an id that already has a screen replaces it, so changeScene now builds the
    // counting versions.
    table.add<Counting<MakeUpView>>(SCENE_MAKEUP);
    table.add<Counting<DollDressUpView>>(SCENE_DOLL_DRESSUP);
    table.add<Counting<ShowView>>(SCENE_SHOW);
    const struct {
        int scene;
        bool curtain;
        // Makeup stores a face and the doll's dressing screen stores a doll. The show screen
        // counts too, but is expected to store neither.
        int faces, dolls;
    } cases[] = {{SCENE_MAKEUP, false, 1, 0},
                 {SCENE_MAKEUP, true, 1, 0},
                 {SCENE_DOLL_DRESSUP, false, 0, 1},
                 {SCENE_SHOW, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        ScreenManager::getInstance()->changeScene(c.scene, false);
        // Cleared after the screen is entered, so only what happens on leaving it is counted, not
        // the case before.
        saved = {};
        ScreenManager::getInstance()->changeScene(SCENE_MAP, c.curtain);
        // Read with no time passed: even under a curtain the look is stored during the call
        // itself, before the clear step empties the layers.
        EXPECT_EQ(saved.faces, c.faces);
        EXPECT_EQ(saved.dolls, c.dolls);
        // Outlasts the three-second curtain. The counts are compared again afterwards, so a second
        // store at the clear or build step would show up as 2.
        seconds(3.1);
        // The next screen leaves without storing anything of the one before.
        ScreenManager::getInstance()->changeScene(SCENE_HOME, false);
        EXPECT_EQ(saved.faces, c.faces);
        EXPECT_EQ(saved.dolls, c.dolls);
    }
}
