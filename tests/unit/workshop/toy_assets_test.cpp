// The four toys' generated cutting scenes, read as the game builds them: every dot sits on the edge of
// the drawn piece it outlines, every cut piece has a slot and a hint of its tag on the board, and the
// "doll" node is the 1 × 1 node the jigsaw zoom relies on.
#include <gtest/gtest.h>

#include <set>

#include "tests/unit/app/GameFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneReader.h"
#include "engine/ui/Sprite.h"

using namespace engine;
using namespace game::testing;

namespace {

// The parameter is the toy's number, which picks the scene file: 2 loads "1_2.csb".
class ToyScenes : public GameFixture, public ::testing::WithParamInterface<int> {};

std::string pictureOf(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
}

// Dots and lines are siblings that share one name, so a lookup by name can't tell them apart. The
// result keeps the order of the children, which the check on dot tags depends on.
std::vector<Node*> named(Node* parent, const char* name) {
    std::vector<Node*> found;
    for (Node* child : parent->getChildren())
        if (child->getName() == name) found.push_back(child);
    return found;
}

// Whether a point of the picture has both clear and solid pixels within `radius`: it lies on the edge.
bool onEdge(const Image& picture, Vec2 at, int radius) {
    bool clear = false, solid = false;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // Node space counts y upwards from the bottom, image rows count down from the top. In
            // a picture 100 high, a point at y = 0 reads row 99, and dy = 1 reads row 98.
            int x = int(at.x) + dx, y = picture.height() - 1 - int(at.y) - dy;
            // Outside the picture counts as clear, so a point where solid pixels run right up to
            // the border still lies on an edge.
            uint8_t alpha =
                x < 0 || y < 0 || x >= picture.width() || y >= picture.height() ? 0 : picture.pixel(x, y).a;
            // Alpha from 20 to 235 counts as neither, so a soft, half-transparent area alone can't
            // pass for an edge.
            clear = clear || alpha < 20;
            solid = solid || alpha > 235;
        }
    return clear && solid;
}

}  // namespace

TEST_P(ToyScenes, DotsLieOnTheirPieceAndEveryPieceHasItsSlotAndHint) {
    RefPtr<Node> tree(SceneReader::loadTree("1_" + std::to_string(GetParam()) + ".csb"));
    ASSERT_TRUE(tree);
    Node* doll = tree->getChildByName("doll");
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->getContentSize().width, 1);
    EXPECT_EQ(doll->getContentSize().height, 1);

    // A multiset keeps repeated tags, so the comparisons below also match how often each tag
    // occurs.
    std::multiset<int> cut;
    int parts = 0;
    // The parts are numbered from 1 without gaps: the walk stops at the first missing number.
    for (int k = 1; Node* part = doll->getChildByName("bu" + std::to_string(k)); ++k, ++parts) {
        SCOPED_TRACE("part " + std::to_string(k));
        Node* pieces = part->getChildByName("bu");
        Node* outline = part->getChildByName("dian");
        ASSERT_TRUE(pieces && outline);
        ASSERT_GE(outline->getChildrenCount(), 1u);
        ASSERT_LE(outline->getChildrenCount(), 3u);
        ASSERT_EQ(outline->getChildrenCount(), pieces->getChildrenCount()) << "one dot group per piece";
        for (std::size_t g = 0; g < pieces->getChildrenCount(); ++g) {
            Node* piece = pieces->getChildren()[g];
            // Pieces go by child order, dot groups by name: the piece at index 0 belongs to
            // "dian1".
            Node* group = outline->getChildByName("dian" + std::to_string(g + 1));
            ASSERT_NE(group, nullptr);
            cut.insert(piece->getTag());
            Image picture;
            ASSERT_TRUE(Image::load(pictureOf(piece), picture)) << pictureOf(piece);
            std::vector<Node*> dots = named(group, "dian");
            ASSERT_GE(dots.size(), 5u);
            for (std::size_t t = 0; t < dots.size(); ++t) {
                EXPECT_EQ(dots[t]->getTag(), int(t + 1)) << "dots in tag order";
                // The dot's position is relative to its group, so it goes through world space into
                // the piece's own space, whose units onEdge reads as picture pixels.
                Vec2 local = piece->convertToNodeSpace(group->convertToWorldSpace(dots[t]->getPosition()));
                EXPECT_TRUE(onEdge(picture, local, 5)) << "dot " << t + 1 << " of piece " << piece->getTag();
            }
            // The lines form an open chain: 5 dots take 4 lines, with none from the last dot back
            // to the first.
            EXPECT_EQ(named(group, "xian").size(), dots.size() - 1) << "a line between each two dots";
        }
    }
    EXPECT_GE(parts, 3);

    Node* board = doll->getChildByName("pintu");
    ASSERT_NE(board, nullptr);
    std::multiset<int> slots, hints;
    for (Node* slot : board->getChildByName("bu")->getChildren())
        slots.insert(slot->getTag());
    for (Node* hint : board->getChildByName("di")->getChildren())
        hints.insert(hint->getTag());
    EXPECT_EQ(slots, cut);
    EXPECT_EQ(hints, cut);
    // The set drops repeats: tags 1, 2, 2 would give 2 against 3.
    EXPECT_EQ(std::set<int>(cut.begin(), cut.end()).size(), cut.size()) << "piece tags are unique";
}

INSTANTIATE_TEST_SUITE_P(FourToys, ToyScenes, ::testing::Values(1, 2, 3, 4));
