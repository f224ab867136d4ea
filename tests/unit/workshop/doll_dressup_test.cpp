// The toy dress-up strip: what every category offers for every animal, which items are locked, and
// what choosing writes to the play state and draws on the toy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "state/LockManager.h"
#include "tests/unit/app/GameFixture.h"
#include "workshop/DollDressUpListIconView.h"
#include "workshop/DollDressUpListView.h"
#include "workshop/DollDressUpView.h"

using namespace engine;
using namespace game::testing;

namespace {

// Both tests open the screen through open(), fill the strip with onAddList() for one category at a
// time and then look at the icons. Choosing an icon writes to DataManager, which is shared, so
// each check reads back from there.
class DollDressUp : public GameFixture {
protected:
    DollDressUpView* open(int animal) {
        // The animal is stored first because the strip's pictures depend on it.
        DataManager::getInstance()->setSelectDoll(animal);
        ScreenManager::getInstance()->changeScene(SCENE_DOLL_DRESSUP, false);
        auto* screen = dynamic_cast<DollDressUpView*>(MainLayer::getInstance()->getUINode());
        // Calling onStart() here makes the strip usable without waiting. If another screen came up
        // the result is null, which the tests check before using it.
        if (screen) screen->onStart();
        return screen;
    }
};

// Both loops over animals and categories rest on this list, so a category missing here goes
// untested.
const DOLLDRESSUP_LIST kAll[] = {DOLLDRESSUP_YANSE, DOLLDRESSUP_HUAWEN, DOLLDRESSUP_YANJING,
                                 DOLLDRESSUP_BIZI,  DOLLDRESSUP_ZUIBA,  DOLLDRESSUP_ZHUANGSHI,
                                 DOLLDRESSUP_YIFU};

}  // namespace

TEST_F(DollDressUp, EveryStripOffersTheEmptyChoiceAndEightPicturesWithTheEvenOnesLocked) {
    for (int animal = 1; animal <= 4; ++animal) {
        DollDressUpView* screen = open(animal);
        ASSERT_TRUE(screen);
        for (DOLLDRESSUP_LIST type : kAll) {
            SCOPED_TRACE(std::to_string(animal) + " " + DollDressUpListView::getCategoryName(type));
            screen->getListView()->onAddList(type);
            const auto& icons = screen->getListView()->getIcons();
            // The check is fatal because the loop below reads up to index 8. Index 0 is the empty
            // choice, so index and picture number agree from 1 on.
            ASSERT_EQ(icons.size(), 9u);
            EXPECT_EQ(icons[0]->getFileName(), "clear.png");
            EXPECT_FALSE(LockManager::getInstance()->getIconIsLock(icons[0].get()));
            for (int n = 1; n <= 8; ++n) {
                const std::string& file = icons[n]->getFileName();
                // The name is also looked up on disk, since a wrongly built name would still be a
                // valid string.
                EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QUILTORA_ASSET_DIR) / file))
                    << file;
                // Pictures 2, 4, 6 and 8 are locked and the odd ones are free.
                EXPECT_EQ(LockManager::getInstance()->getIconIsLock(icons[n].get()), n % 2 == 0) << n;
                bool face =
                    type == DOLLDRESSUP_YANJING || type == DOLLDRESSUP_BIZI || type == DOLLDRESSUP_ZUIBA;
                // For animal 3 these three categories share one set of pictures, so picture 5 is
                // wj_2/ui/lu_yanbizui5.png in each of them.
                if (animal == 3 && face) {
                    EXPECT_EQ(file, "wj_2/ui/lu_yanbizui" + std::to_string(n) + ".png");
                }
            }
        }
    }
}

TEST_F(DollDressUp, TheEmptyChoiceStoresEachCategorysEmptyValue) {
    DollDressUpView* screen = open(2);
    ASSERT_TRUE(screen);
    DataManager* data = DataManager::getInstance();
    // Each row pairs a category with its getter, the value its empty choice stores and the toy's
    // node it draws on.
    struct Case {
        DOLLDRESSUP_LIST type;
        int (DataManager::*get)() const;
        int empty;
        const char* node;
    } cases[] = {{DOLLDRESSUP_YANSE, &DataManager::getDollDressYanSe, 1, "yanse"},
                 {DOLLDRESSUP_HUAWEN, &DataManager::getDollDressHuaWen, 0, "huawen"},
                 {DOLLDRESSUP_YANJING, &DataManager::getDollDressYanJing, 1, "yanjing"},
                 {DOLLDRESSUP_BIZI, &DataManager::getDollDressBiZi, 1, "bizi"},
                 {DOLLDRESSUP_ZUIBA, &DataManager::getDollDressZuiBa, 1, "zuiba"},
                 {DOLLDRESSUP_ZHUANGSHI, &DataManager::getDollDressZhuangShi, 0, "zhuangshi"},
                 {DOLLDRESSUP_YIFU, &DataManager::getDollDressYiFu, 0, "yifu"}};
    Node* doll = screen->getUINode()->findDescendantByName("doll");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        screen->getListView()->onAddList(c.type);
        const auto& icons = screen->getListView()->getIcons();
        // Picture 3 is chosen first so that the stored value differs from both possible empty
        // values, 0 and 1. Being odd, it is not locked.
        icons[3]->onClick();
        EXPECT_EQ((data->*c.get)(), 3);
        icons[0]->onClick();
        EXPECT_EQ((data->*c.get)(), c.empty);
        // An empty value of 1 still draws one picture on the toy, while 0 leaves the node without
        // children.
        EXPECT_EQ(doll->getChildByName(c.node)->getChildrenCount(), c.empty ? 1u : 0u);
    }
}
