// The texture cache: shared textures by resolved path, misses, and purging what nothing uses.
#include <fstream>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

// Gives each test a temporary resource root holding one 5 × 3 picture, common/star.png, found as
// "star.png" through the search path. Resources and TextureCache are process-wide singletons, so
// what an earlier test left in them is cleared first; otherwise sizes and recorded misses would
// depend on test order.
class TextureCacheTest : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        Resources& resources = Resources::instance();
        resources.setRoot(dir.path());
        resources.clearSearchPaths();
        resources.addSearchPath("common");
        resources.clearMissing();
        TextureCache::instance().clear();
        writePicture(dir, "common/star.png", solidImage(5, 3, kRed));
    }
    void TearDown() override {
        TextureCache::instance().clear();
        Stage::TearDown();
    }
    TempDir dir;
};

TEST_F(TextureCacheTest, SharesOneTexturePerResolvedPath) {
    TextureCache& cache = TextureCache::instance();
    Texture* star = cache.load("star.png");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->getWidth(), 5);
    EXPECT_EQ(star->getHeight(), 3);
    EXPECT_EQ(star->getName(), "star.png");
    EXPECT_EQ(cache.load("star.png"), star);
    EXPECT_EQ(cache.load("common/star.png"), star) << "another name for the same file";
    EXPECT_EQ(cache.find("star.png"), star);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureCacheTest, RecordsMissesAndRefusesUndecodablePictures) {
    TextureCache& cache = TextureCache::instance();
    EXPECT_EQ(cache.load("moon.png"), nullptr);
    // The miss is recorded under the name asked for, once, without the search path in front.
    EXPECT_EQ(Resources::instance().getMissing(), std::vector<std::string>{"moon.png"});
    std::ofstream(dir.file("common/broken.png")) << "not a picture";
    // This file exists, so the failure comes from decoding, not lookup; neither failure may leave
    // an entry behind.
    EXPECT_EQ(cache.load("broken.png"), nullptr);
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureCacheTest, PurgesOnlyTexturesNothingElseHolds) {
    TextureCache& cache = TextureCache::instance();
    writePicture(dir, "common/sun.png", solidImage(2, 2, kBlue));
    // The RefPtr keeps star in use through the purge; the result for sun is dropped, so no
    // reference to it stays in the test.
    RefPtr<Texture> held = cache.load("star.png");
    cache.load("sun.png");
    cache.purgeUnused();
    EXPECT_EQ(cache.size(), 2u) << "the pool still holds the fresh textures this frame";
    // Ending a frame lets the pool let go of both textures. Without it the next purge would keep
    // sun too.
    frames(1);
    director()->purgeCachedData();  // the cache registered itself with the director
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find("star.png"), held.get());
    EXPECT_EQ(cache.find("sun.png"), nullptr);
}

}  // namespace
}  // namespace engine::testing
