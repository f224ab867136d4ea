// The four toys on the stuffing screen, read as the game builds them: the bodies, the open seam and
// every face part the toy can wear are drawn on one canvas and placed together, and every solid pixel
// of a worn part lies on the sewn body, so whatever the player chooses sits on the toy. The deer wears
// one combined face, the others eyes, nose and mouth.
#include <gtest/gtest.h>

#include "tests/unit/app/GameFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneReader.h"
#include "engine/ui/Sprite.h"
#include "workshop/MakeDollSaiMianHuaListView.h"

using namespace engine;
using namespace game::testing;

namespace {

class StuffedToys : public GameFixture, public ::testing::WithParamInterface<int> {};

std::string pictureOf(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
}

// The number of solid pixels of `part` that fall on clear pixels of `body` (same size, same place).
int pixelsOffTheBody(const Image& part, const Image& body) {
    int off = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (part.pixel(x, y).a > 200 && body.pixel(x, y).a < 200) ++off;
    return off;
}

int solidPixels(const Image& picture) {
    int solid = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            solid += picture.pixel(x, y).a > 200;
    return solid;
}

}  // namespace

TEST_P(StuffedToys, EveryFacePartSitsOnTheBody) {
    const int doll = GetParam();
    RefPtr<Node> tree(SceneReader::loadTree("1_saimianhua.csb"));
    ASSERT_TRUE(tree);
    Node* toy = tree->getChildByName("doll")->getChildByTag(doll);
    ASSERT_NE(toy, nullptr);
    Node* body = toy->getChildByName("bu");
    ASSERT_NE(body, nullptr);
    Image sewn;
    ASSERT_TRUE(Image::load(pictureOf(body), sewn));
    for (const char* layer : {"bu2", "bu3", "xian"}) {
        Node* node = toy->getChildByName(layer);
        ASSERT_NE(node, nullptr) << layer;
        EXPECT_EQ(node->getPosition(), body->getPosition()) << layer;
        EXPECT_EQ(node->getContentSize(), body->getContentSize()) << layer;
    }

    const SAIMIANHUADRESSUP_LIST parts[] = {SAIMIANHUADRESSUP_YANJING, SAIMIANHUADRESSUP_BIZI,
                                            SAIMIANHUADRESSUP_ZUIBA};
    EXPECT_EQ(toy->getChildByName("yanbizui") != nullptr, doll == 3);
    EXPECT_EQ(toy->getChildByName("yanjing") != nullptr, doll != 3);
    Size tile;
    for (SAIMIANHUADRESSUP_LIST part : parts) {
        Node* worn = toy->getChildByName(MakeDollSaiMianHuaListView::getFaceNodeName(doll, part));
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(worn->getPosition(), body->getPosition());
        for (int n = 1; n <= 8; ++n) {
            std::string file = MakeDollSaiMianHuaListView::getFacePicture(doll, part, n, true);
            SCOPED_TRACE(file);
            Image picture;
            ASSERT_TRUE(Image::load(file, picture));
            ASSERT_EQ(picture.width(), sewn.width());
            ASSERT_EQ(picture.height(), sewn.height());
            EXPECT_GT(solidPixels(picture), 50);
            EXPECT_EQ(pixelsOffTheBody(picture, sewn), 0);

            Image strip;
            ASSERT_TRUE(Image::load(MakeDollSaiMianHuaListView::getFacePicture(doll, part, n, false), strip));
            EXPECT_EQ(strip.width(), strip.height());
            if (tile.width == 0) tile = Size(float(strip.width()), float(strip.height()));
            EXPECT_EQ(strip.width(), int(tile.width)) << "one tile size for the strip";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FourToys, StuffedToys, ::testing::Values(1, 2, 3, 4));
