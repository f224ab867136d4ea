// Pictures packed on shared pages: the cache gives each its rectangle of the page, they lay out and
// draw as their own files would, batch together, and go with their page when nothing uses them; their
// pixels are read from the page, never from a file of their own. An index line that makes no sense
// leaves a picture to its own file.
#include <filesystem>
#include <fstream>

#include "engine/render/AtlasIndex.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

class AtlasTest : public RenderStage {
protected:
    void SetUp() override {
        RenderStage::SetUp();
        TextureCache::instance().clear();
        // The page: "a.png" (4 × 3 red) at (1, 1) and the stored 3 × 2 green of "b.png" at (7, 1), whole
        // 10 × 10 with its pixels at (2, 5); each with its edge repeated around it, as the build packs.
        writePicture(pictures, "atlas/page-1.png", page(kGreen));
        writePicture(pictures, "a.png", solidImage(4, 3, kRed));
        writePicture(pictures, "b.png",
                     solidImage(3, 2, kGreen));  // its file's placement does not matter here
    }
    void TearDown() override {
        TextureCache::instance().clear();
        RenderStage::TearDown();
    }
    // A's red at (1, 1) and a 3 × 2 rectangle of `second` at (7, 1), edges repeated.
    static Image page(Color4B second) {
        Image out(12, 8);
        for (int y = 0; y <= 4; ++y)
            for (int x = 0; x <= 5; ++x)
                out.setPixel(x, y, kRed);
        for (int y = 0; y <= 3; ++y)
            for (int x = 6; x <= 10; ++x)
                out.setPixel(x, y, second);
        return out;
    }
    void writeIndex(const std::string& text) {
        std::ofstream(pictures.file("atlas/index.txt")) << text;
        // The index is read again for a root it has not read last.
        Resources::instance().setRoot(".");
        AtlasIndex::instance().find("");
        Resources::instance().setRoot(pictures.path());
    }
};

TEST_F(AtlasTest, PicturesOnAPageDrawAsTheirOwnFilesInOneBatch) {
    writeIndex("a.png page-1.png 1 1 4 3 4 3 0 0 1\nb.png page-1.png 7 1 3 2 10 10 2 5\n");
    TextureCache& cache = TextureCache::instance();
    RefPtr<Texture> a = cache.load("a.png"), b = cache.load("b.png");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isOpaque()) << "the index says so";
    EXPECT_FALSE(b->isOpaque()) << "a line without the field counts as see-through";
    ASSERT_TRUE(a->getPage());
    EXPECT_EQ(a->getPage(), b->getPage());
    EXPECT_EQ(a->getContentSize(), (Size{4, 3}));
    EXPECT_EQ(b->getContentSize(), (Size{10, 10}));
    EXPECT_EQ(b->getName(), "b.png");

    for (Texture* texture : {a.get(), b.get()}) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(texture == a.get() ? Vec2{2, 2} : Vec2{20, 20});
        sprite->setScale(2);
        scene->addChild(sprite);
    }
    Image f = frame();
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 1u);
    EXPECT_TRUE(colorNear(at(f, 2, 2), kRed));
    EXPECT_TRUE(colorNear(at(f, 9, 7), kRed));
    EXPECT_TRUE(colorNear(at(f, 10, 2), kBlack));
    EXPECT_TRUE(colorNear(at(f, 2, 8), kBlack));
    // b's green covers x 2…4 and rows 5…6 from the top of its 10 × 10: y 3…4 from the bottom, twice.
    EXPECT_TRUE(colorNear(at(f, 24, 26), kGreen));
    EXPECT_TRUE(colorNear(at(f, 29, 29), kGreen));
    EXPECT_TRUE(colorNear(at(f, 23, 26), kBlack));
    EXPECT_TRUE(colorNear(at(f, 24, 30), kBlack));
    EXPECT_TRUE(colorNear(at(f, 24, 25), kBlack));

    scene->removeAllChildren();
    a = b = nullptr;
    frames(1);
    cache.purgeUnused();
    EXPECT_EQ(cache.size(), 0u) << "the page goes with the last of its pictures";
}

TEST_F(AtlasTest, APictureTheIndexGivesOneColourFillsWithIt) {
    // The colour is the index's, not the page's (red there), and only a well-formed one counts.
    for (auto [tail, plain] : {std::pair{" #00ff0080", std::optional<Color4B>{{0, 255, 0, 128}}},
                               std::pair{" #00ff00", std::optional<Color4B>{}},
                               std::pair{" #00gg0080", std::optional<Color4B>{}}}) {
        SCOPED_TRACE(tail);
        TextureCache::instance().clear();
        writeIndex(std::string("a.png page-1.png 1 1 4 3 4 3 0 0 0") + tail + "\n");
        RefPtr<Texture> a = TextureCache::instance().load("a.png");
        ASSERT_TRUE(a && a->getPage());
        EXPECT_EQ(a->plainColor(), plain);
        scene->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(a.get());
        sprite->setAnchorPoint({0, 0});
        scene->addChild(sprite);
        EXPECT_TRUE(colorNear(at(frame(), 1, 1), plain ? Color4B{0, 128, 0, 255} : kRed));
    }
}

TEST_F(AtlasTest, APictureOnTwoPagesDrawsFromThePageOfThePictureDrawnBeforeIt) {
    // page-2: a's red again at (1, 1), and the 3 × 2 blue of "e.png" at (7, 1).
    writePicture(pictures, "atlas/page-2.png", page(kBlue));
    writePicture(pictures, "e.png", solidImage(3, 2, kBlue));
    writeIndex(
        "a.png page-1.png 1 1 4 3 4 3 0 0\na.png page-2.png 1 1 4 3 4 3 0 0\n"
        "b.png page-1.png 7 1 3 2 10 10 2 5\ne.png page-2.png 7 1 3 2 3 2 0 0\n");
    TextureCache& cache = TextureCache::instance();
    RefPtr<Texture> a = cache.load("a.png");
    ASSERT_TRUE(a);
    auto show = [&](const char* before) {
        scene->removeAllChildren();
        int x = 2;
        for (Texture* texture : {cache.load(before), a.get()}) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setAnchorPoint({0, 0});
            sprite->setPosition(float(x), 2);
            x += 20;
            scene->addChild(sprite);
        }
        return frame();
    };
    for (const char* before : {"e.png", "b.png", "e.png"}) {
        SCOPED_TRACE(before);
        Image f = show(before);
        EXPECT_EQ(a->getPage(), cache.load(before)->getPage());
        EXPECT_EQ(context->getLastFrameStats().drawCalls, 1u);
        EXPECT_TRUE(colorNear(at(f, 22, 2), kRed));
        EXPECT_TRUE(colorNear(at(f, 25, 4), kRed));
        EXPECT_TRUE(colorNear(at(f, 26, 2), kBlack));
    }
    scene->removeAllChildren();
    a = nullptr;
    cache.clear();
    frames(1);  // the pages go
    Texture* alone = cache.load("a.png");
    Sprite* sprite = Sprite::createWithTexture(alone);
    scene->addChild(sprite);
    frame();
    ASSERT_TRUE(alone->getPage());
    EXPECT_EQ(alone->getPage()->getName(), "atlas/page-1.png") << "the first page, with nothing before it";
}

TEST_F(AtlasTest, ASplitPictureKeepsItsPiecesUnlessTheyLieOutsideItsStoredPixels) {
    struct Case {
        const char* pieces;  // after b's placement and opacity
        std::vector<PictureRect> expected;
    };
    for (const Case& c : {Case{" 2 0 0 1 2 1 0 2 1", {{0, 0, 1, 2}, {1, 0, 2, 1}}}, Case{"", {}},
                          Case{" 2 0 0 1 2", {}},     // fewer than it says
                          Case{" 1 0 0 4 2", {}},     // wider than the stored 3 × 2
                          Case{" 1 0 0 0 2", {}}}) {  // empty
        SCOPED_TRACE(c.pieces);
        TextureCache::instance().clear();
        writeIndex(std::string("b.png page-1.png 7 1 3 2 10 10 2 5 0") + c.pieces + "\n");
        Texture* b = TextureCache::instance().load("b.png");
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->getPage());
        EXPECT_EQ(b->getPieces(), c.expected);
    }
}

TEST_F(AtlasTest, AnIndexLineThatMakesNoSenseLeavesThePictureToItsFile) {
    for (const char* index : {"a.png page-1.png 1 1 4 3 3 3 0 0\n",  // stored wider than the whole
                              "a.png page-1.png 1 1 four 3 4 3 0 0\n"}) {
        SCOPED_TRACE(index);
        TextureCache::instance().clear();
        writeIndex(index);
        Texture* a = TextureCache::instance().load("a.png");
        ASSERT_TRUE(a);
        EXPECT_EQ(a->getPage(), nullptr);
        EXPECT_EQ(a->getContentSize(), (Size{4, 3}));
    }
}

TEST_F(AtlasTest, APackedPictureWhosePageCannotBeHadIsNoneThoughItsFileIsThere) {
    // Installed, the file would not be there: reading it would only hide the fault.
    for (const char* index : {"a.png page-1.png 10 6 4 3 4 3 0 0\n",    // off the page
                              "a.png page-9.png 1 1 4 3 4 3 0 0\n"}) {  // no such page
        SCOPED_TRACE(index);
        TextureCache::instance().clear();
        writeIndex(index);
        EXPECT_EQ(TextureCache::instance().load("a.png"), nullptr);
        Image read;
        EXPECT_FALSE(Image::load("a.png", read));
    }
    Resources::instance().clearMissing();  // the missing page
}

TEST_F(AtlasTest, APackedPictureIsFoundAndReadFromItsPageWithoutItsFile) {
    // b's file gone, or standing there with other pixels: either way the page's green is what counts.
    for (bool fileThere : {false, true}) {
        SCOPED_TRACE(fileThere ? "a blue file" : "no file");
        std::filesystem::remove(pictures.file("b.png"));
        if (fileThere) writePicture(pictures, "b.png", solidImage(3, 2, kBlue));
        TextureCache::instance().clear();
        writeIndex("b.png page-1.png 7 1 3 2 10 10 2 5 0\n");
        EXPECT_EQ(Resources::instance().find("b.png"), pictures.file("b.png"));

        Image whole;
        ASSERT_TRUE(Image::load("b.png", whole));
        ASSERT_EQ(whole.width(), 10);
        ASSERT_EQ(whole.height(), 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool stored = x >= 2 && x < 5 && y >= 5 && y < 7;
                const Color4B expected = stored ? kGreen : Color4B{0, 0, 0, 0};
                EXPECT_EQ(whole.pixel(x, y), expected) << x << ", " << y;
            }

        scene->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(TextureCache::instance().load("b.png"));
        sprite->setAnchorPoint({0, 0});
        scene->addChild(sprite);
        Image f = frame();
        EXPECT_TRUE(colorNear(at(f, 3, 4), kGreen));  // row 5 from the top of 10: y 4 from the bottom
        EXPECT_TRUE(Resources::instance().getMissing().empty());
    }
}

}  // namespace
}  // namespace engine::testing
