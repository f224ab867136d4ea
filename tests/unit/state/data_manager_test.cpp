// The play state: the values a run starts from, and the references it keeps on the saved pictures.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/render/RenderCanvas.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace {

TEST(DataManager, ARunStartsFromTheTableValues) {
    DataManager* data = DataManager::getInstance();
    // The make-up screen resets these when it is built; until then they read as below.
    EXPECT_EQ(data->getMeiMao(), 2);
    EXPECT_EQ(data->getYanXian(), 2);
    EXPECT_EQ(data->getKouHong(), 2);
    EXPECT_EQ(data->getYanYing(), 1);
    EXPECT_EQ(data->getJieMao(), 1);
    EXPECT_EQ(data->getSaiHong(), 1);
    // Categories that may be empty start empty; the others on their first item.
    EXPECT_EQ(data->getDressErHuan(), 0);
    EXPECT_EQ(data->getDressXiangLian(), 0);
    EXPECT_EQ(data->getDollDressHuaWen(), 0);
    EXPECT_EQ(data->getDollDressYiFu(), 0);
    EXPECT_EQ(data->getDollDressZhuangShi(), 0);
    EXPECT_EQ(data->getDressTouFa(), 1);
    EXPECT_EQ(data->getDollDressYanSe(), 1);
    EXPECT_EQ(data->getSelectDoll(), 1);
    EXPECT_FALSE(data->getFirstHome());
    EXPECT_FALSE(data->getBannerVisible());
    EXPECT_FALSE(data->getBannerSuccess());
    EXPECT_EQ(data->getSaveFace(), nullptr);
    EXPECT_EQ(data->getSaveDoll(), nullptr);
}

// A saved picture outlives the screen that made it: the play state holds it until the next capture
// of its kind replaces it. (Canvases need a render context.)
using SavedPictures = engine::testing::RenderStage;

TEST_F(SavedPictures, LiveInThePlayStateUntilReplaced) {
    DataManager* data = DataManager::getInstance();
    engine::WeakRef<engine::RenderCanvas> firstFace, secondFace, doll;
    firstFace = engine::RenderCanvas::create(4, 4);
    doll = engine::RenderCanvas::create(4, 4);
    data->setSaveFace(firstFace.get());
    data->setSaveDoll(doll.get());
    engine::AutoreleasePool::instance().drain();
    ASSERT_TRUE(firstFace);
    EXPECT_EQ(data->getSaveFace(), firstFace.get());

    secondFace = engine::RenderCanvas::create(4, 4);
    data->setSaveFace(secondFace.get());
    engine::AutoreleasePool::instance().drain();
    EXPECT_FALSE(firstFace);
    EXPECT_TRUE(secondFace);
    EXPECT_TRUE(doll);  // the other kind is untouched

    data->setSaveFace(nullptr);
    data->setSaveDoll(nullptr);
    EXPECT_FALSE(secondFace);
    EXPECT_FALSE(doll);
}

}  // namespace
