// The render context itself: what it opens, what it reads back, and what survives its closing.
#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

using ContextTest = RenderStage;

// Follows a render context from opening through closing to opening again, and checks what is left
// in between. The fixture opens one before each test; a test that needs another calls
// context.reset() first, because create() returns null while one is alive.
TEST_F(ContextTest, OpensAHeadlessGlRendererWithPremultipliedAlpha) {
    EXPECT_NE(context->rendererName(), "software") << "headless GL is expected on this machine";
    EXPECT_TRUE(context->renderer().usesPremultipliedAlpha());
    EXPECT_EQ(Renderer::current(), &context->renderer());
    EXPECT_EQ(director()->getWinSize(), Size(kWidth, kHeight));
    EXPECT_TRUE(colorNear(context->readPixels().pixel(3, 3), kBlack)) << "black before the first frame";
}

TEST_F(ContextTest, OpensOneAtATimeAndRefusesBadSizes) {
    // The same options succeed at the end of the test, so the refusal is due to the open context
    // alone.
    RenderContextOptions second;
    second.headless = true;
    EXPECT_EQ(RenderContext::create(second), nullptr);
    // Closed before the zero width is tried, or the null could come from the one-at-a-time rule.
    context.reset();
    EXPECT_EQ(Renderer::current(), nullptr);
    RenderContextOptions empty;
    empty.width = 0;
    empty.headless = true;
    EXPECT_EQ(RenderContext::create(empty), nullptr);
    context = RenderContext::create(second);
    EXPECT_TRUE(context);
}

TEST_F(ContextTest, StoppingVideoEndsTheDriversThreadsAndANewContextStillOpens) {
    // Linux lists one entry in this folder for each thread of the process.
    auto threads = [] {
        auto tasks = std::filesystem::directory_iterator("/proc/self/task");
        return std::distance(begin(tasks), end(tasks));
    };
    context->renderFrame();
    context.reset();
    RenderContext::stopVideo();
    EXPECT_EQ(threads(), 1) << "only the test's own thread is left";

    RenderContextOptions options;
    options.width = options.height = 8;
    options.headless = true;
    context = RenderContext::create(options);
    ASSERT_TRUE(context);
    EXPECT_NE(context->rendererName(), "software");
}

TEST_F(ContextTest, TexturesOutliveTheirContextWithoutDanglingDeviceCopies) {
    writePicture(pictures, "dot.png", solidImage(4, 4, kRed));
    // This reference keeps the sprite and its texture alive once the cache lets go.
    RefPtr<Sprite> loaded = Sprite::create("dot.png");
    loaded->setPosition(10, 10);
    scene->addChild(loaded.get());
    EXPECT_TRUE(colorNear(at(frame(), 10, 10), kRed));
    EXPECT_EQ(TextureCache::instance().size(), 1u);

    context.reset();
    EXPECT_EQ(TextureCache::instance().size(), 0u) << "the cache lets go of its textures with the context";
    openContext();
    ASSERT_TRUE(context);
    // The old device copy is gone: the old texture draws nothing, a fresh load draws again.
    EXPECT_EQ(loaded->getTexture()->getSDLTexture(), nullptr);
    EXPECT_TRUE(colorNear(at(frame(), 10, 10), kBlack));
    // The emptied cache forces a real load here, which gives a texture with a device copy in the
    // new context.
    loaded->setTexture("dot.png");
    EXPECT_TRUE(colorNear(at(frame(), 10, 10), kRed));
}

}  // namespace
}  // namespace engine::testing
