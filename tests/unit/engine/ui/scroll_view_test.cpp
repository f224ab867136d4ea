/*
 * Drives a scroll view with made-up touches on a stepped clock and checks where its content comes
 * to rest. The offset is the container's position in the view with y pointing up, so tall content
 * shows its top at the lowest offset, here 200 - 1000 = -800, and its bottom at 0. The first tests
 * share a fixture that sends touches through the director's dispatcher and steps a frame after
 * each move, because a glide depends on time as well as distance. The last two draw real frames
 * and judge clipping by pixel colours and draw calls.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/Director.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"

using namespace engine;
using engine::testing::Stage;

namespace {

struct ScrollRecorder : ScrollViewDelegate {
    int calls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++calls; }
};

// A 100 × 200 view at (50, 100) whose content is 100 × 1000.
class Scrolling : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        view = ScrollView::create({100, 200});
        view->setPosition(50, 100);
        view->setContainerSize({100, 1000});
        view->setDelegate(&recorder);
        scene->addChild(view);
    }
    EventDispatcher& input() { return director()->getEventDispatcher(); }
    // Drags the finger by `delta` over `steps` frames, one move per frame.
    void drag(Vec2 from, Vec2 delta, int steps, bool release = true) {
        input().touchBegan(1, from);
        for (int i = 1; i <= steps; ++i) {
            // Each position is worked out from the start, so rounding does not add up and the last
            // move lands exactly on from + delta.
            input().touchMoved(1, from + delta * (float(i) / float(steps)));
            // The frame lets time pass between moves, so `steps` sets the speed: the same delta
            // over fewer steps is a faster drag.
            frames(1);
        }
        // Without the release the finger stays down, and the test has to end or abandon the touch
        // itself.
        if (release) input().touchEnded(1, from + delta);
    }

    ScrollRecorder recorder;
    ScrollView* view = nullptr;
};

}  // namespace

TEST_F(Scrolling, OffsetLimitsKeepShortContentAtTheStartEdge) {
    // The lower limit is view size less content size: 200 - 1000 = -800, or 100 - 700 = -600
    // sideways. Short content has one allowed offset: 200 - 50 = 150 holds it at the top, while
    // narrow content stays at 0, the left edge, and not at 100 - 40 = 60.
    struct Case {
        ScrollDirection direction;
        Size content;
        Vec2 min, max;
    } cases[] = {
        {ScrollDirection::Vertical, {100, 1000}, {0, -800}, {0, 0}},
        {ScrollDirection::Vertical, {100, 50}, {0, 150}, {0, 150}},  // top-aligned
        {ScrollDirection::Horizontal, {700, 200}, {-600, 0}, {0, 0}},
        {ScrollDirection::Horizontal, {40, 200}, {0, 0}, {0, 0}},  // left-aligned
    };
    for (const Case& c : cases) {
        view->setDirection(c.direction);
        view->setContainerSize(c.content);
        EXPECT_EQ(view->minContainerOffset(), c.min);
        EXPECT_EQ(view->maxContainerOffset(), c.max);
        // Targets far beyond both ends also show that setting the offset directly clamps it.
        view->setContentOffset({-5000, -5000});
        EXPECT_EQ(view->getContentOffset(), c.min);
        view->setContentOffset({5000, 5000});
        EXPECT_EQ(view->getContentOffset(), c.max);
    }
}

TEST_F(Scrolling, AnimatedOffsetMovesEvenlyAndNotifies) {
    view->setContentOffset({0, -800});
    // The jump above may have notified the delegate, so counting starts here.
    recorder.calls = 0;
    view->setContentOffsetInDuration({0, 0}, 0.5f);
    // Half of the 0.5 s has passed, so even motion from -800 to 0 stands at -400.
    seconds(0.25);
    EXPECT_NEAR(view->getContentOffset().y, -400, 1);
    EXPECT_TRUE(view->isMoving());
    seconds(0.3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isMoving());
    // Half a second at 60 frames a second gives about 30 updates; asking for 25 leaves a margin.
    EXPECT_GE(recorder.calls, 25);
    // Out-of-range targets are clamped; 0 seconds jumps.
    view->setContentOffsetInDuration({0, -9000}, 0);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
}

TEST_F(Scrolling, TheFingerDragsAlongTheAxisOnlyAndStopsAtTheEdges) {
    view->setContentOffset({0, -800});  // the top of the content
    // A slow drag upwards shows more of the content below; sideways motion is ignored.
    drag({100, 150}, {30, 100}, 50);
    // The finger rises by 100 and the offset with it, from -800 to -700; the 30 points sideways
    // are dropped.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -700));
    // Dragging down past the top stops there, with no bounce.
    drag({100, 150}, {0, -500}, 20, false);
    // Following the finger all the way would give -700 - 500 = -1200, so the limit already holds
    // while the finger is down.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
    // The finger lifts right after a fast move, and the second that follows would show a glide or
    // a spring back past the edge.
    input().touchEnded(1, {100, -350});
    seconds(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
}

TEST_F(Scrolling, AFlickGlidesOnAndSlowsDown) {
    view->setContentOffset({0, -800});
    drag({100, 120}, {0, 150}, 5);  // 150 points in 1/12 s
    float atRelease = view->getContentOffset().y;
    EXPECT_NEAR(atRelease, -650, 0.5);
    seconds(0.1);
    float early = view->getContentOffset().y;
    // The finger moved at about 1800 points a second, so 0.1 s could cover up to 180; 50 only asks
    // for a clear glide.
    EXPECT_GT(early, atRelease + 50);
    seconds(0.1);
    float later = view->getContentOffset().y;
    // Both distances cover 0.1 s, so they compare directly as speeds.
    EXPECT_LT(later - early, early - atRelease);  // slowing
    seconds(3);
    EXPECT_FALSE(view->isMoving());
    EXPECT_LE(view->getContentOffset().y, 0);  // within the limits

    // A finger that stops before lifting leaves the content where it is.
    view->setContentOffset({0, -800});
    drag({100, 120}, {0, 150}, 5, false);
    // A third of a second with the finger still: the speed of the drag must no longer count at the
    // release.
    frames(20);
    input().touchEnded(1, {100, 270});
    float held = view->getContentOffset().y;
    seconds(1);
    EXPECT_NEAR(view->getContentOffset().y, held, 2);
}

TEST_F(Scrolling, OnlyTouchesInsideTheVisibleViewAreClaimed) {
    Node* other = Node::create();
    // Placed behind the view by its order of -1, so this node hears of a touch only when the view
    // lets it through.
    scene->addChild(other, -1);
    int otherBegan = 0;
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++otherBegan, true; };
    input().addListenerWithSceneGraphPriority(listener, other);

    input().touchBegan(1, {40, 150});  // left of the view
    input().touchEnded(1, {40, 150});
    EXPECT_EQ(otherBegan, 1);
    input().touchBegan(1, {100, 150});  // inside: the view swallows it
    input().touchEnded(1, {100, 150});
    EXPECT_EQ(otherBegan, 1);

    view->setSwallowTouches(false);
    input().touchBegan(1, {100, 150});
    input().touchEnded(1, {100, 150});
    EXPECT_EQ(otherBegan, 2);

    Node* holder = Node::create();
    scene->addChild(holder);
    // Removal drops the scene's reference, and this one keeps the view alive on its way to the new
    // parent.
    RefPtr<ScrollView> keep(view);
    view->removeFromParent();
    holder->addChild(view);
    holder->setVisible(false);
    // Asked directly and not through the dispatcher, so the refusal is the view's own answer to
    // having a hidden parent.
    EXPECT_FALSE(view->onTouchBegan(Touch::create(2, {100, 150}), nullptr));
    holder->setVisible(true);
    view->setTouchEnabled(false);
    input().touchBegan(1, {100, 150});
    input().touchEnded(1, {100, 150});
    EXPECT_EQ(otherBegan, 3);
}

TEST_F(Scrolling, AnAbandonedTouchNeitherScrollsNorGlides) {
    view->setContentOffset({0, -800});
    drag({100, 120}, {0, 60}, 3, false);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -740));
    view->abandonTouch();
    EXPECT_FALSE(view->isDragging());
    // The rest of the touch still arrives and has to be ignored. Followed, a finger at 300, which
    // is 180 above its start, would bring the offset to -620.
    input().touchMoved(1, {100, 300});
    input().touchEnded(1, {100, 400});
    seconds(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -740));
}

TEST_F(Scrolling, LeavingTheStageMidDragEndsTheDrag) {
    // The test holds a reference because removal from the scene would otherwise let the view be
    // destroyed.
    RefPtr<ScrollView> keep(view);
    view->setContentOffset({0, -800});
    drag({100, 120}, {0, 60}, 3, false);
    view->removeFromParent();
    EXPECT_FALSE(view->isDragging());
    input().touchMoved(1, {100, 400});
    input().touchEnded(1, {100, 400});
    // Back on the stage, a glide kept from before the removal would show during the second that
    // follows.
    scene->addChild(view);
    seconds(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -740));
}

namespace {
using ScrollDrawing = engine::testing::RenderStage;
}

TEST_F(ScrollDrawing, ContentIsClippedToTheViewRectangle) {
    // A 20 × 20 view at (10, 10) with a 64 × 64 red square in it.
    ScrollView* clipped = ScrollView::create({20, 20});
    clipped->setPosition(10, 10);
    clipped->setContainerSize({64, 64});
    Sprite* square = Sprite::createWithTexture(solidTexture(64, 64, engine::testing::kRed));
    square->setAnchorPoint({0, 0});
    clipped->getContainer()->addChild(square);
    scene->addChild(clipped);
    // The view covers 10 to 30 on both axes. The square reaches from 10 to 74, so (40, 40) is
    // black only because of the clip.
    Image f = frame();
    EXPECT_TRUE(engine::testing::colorNear(at(f, 15, 15), engine::testing::kRed));
    EXPECT_TRUE(engine::testing::colorNear(at(f, 40, 40), engine::testing::kBlack));
    EXPECT_TRUE(engine::testing::colorNear(at(f, 5, 15), engine::testing::kBlack));

    clipped->setClippingToBounds(false);
    EXPECT_TRUE(engine::testing::colorNear(at(frame(), 40, 40), engine::testing::kRed));
}

TEST_F(ScrollDrawing, SpritesCutThemselvesToTheViewAndBatchWithTheScreen) {
    using engine::testing::colorNear;
    using engine::testing::kBlack;
    using engine::testing::kRed;
    // One texture for every sprite, as batching needs, so a second draw call could only come from
    // how the view clips.
    Texture* red = solidTexture(64, 64, kRed);
    auto sprite = [&](Node* parent, Vec2 at, float size) {
        Sprite* s = Sprite::createWithTexture(red);
        s->setAnchorPoint({0, 0});
        s->setContentSize({size, size});
        s->setPosition(at);
        parent->addChild(s);
        return s;
    };
    sprite(scene, {2, 40}, 6);  // before the view
    ScrollView* view = ScrollView::create({20, 20});
    view->setPosition(10, 10);
    view->setContainerSize({64, 64});
    // Moves the square's corner to 10 - 8 = 2 and its far corner to 66, beyond the view's 10 to 30
    // on all four sides.
    view->setContentOffset({-8, -8});
    scene->addChild(view);
    sprite(view->getContainer(), {0, 0}, 64);  // crosses every edge of the view
    sprite(scene, {50, 2}, 6);                 // after it
    Image f = frame();
    EXPECT_EQ(context->getLastFrameStats().drawCalls, 1u) << "no clip ends the batch";
    // 10 and 29 are the first and last pixels inside the view, 9 and 30 the nearest outside, so a
    // cut that is off by one fails.
    for (auto [x, y, inside] : {std::tuple{10, 10, true},
                                {29, 29, true},
                                {9, 15, false},
                                {30, 15, false},
                                {15, 9, false},
                                {15, 30, false}})
        EXPECT_TRUE(colorNear(at(f, x, y), inside ? kRed : kBlack)) << x << ", " << y;
    EXPECT_TRUE(colorNear(at(f, 4, 42), kRed));
    EXPECT_TRUE(colorNear(at(f, 52, 4), kRed));

    // A turned quad cannot be cut as a rectangle: the renderer clips it.
    view->getContainer()->getChildren().front()->setRotation(30);
    f = frame();
    // Clipping in the renderer ends the batch, so the draw count goes up while the pixels outside
    // the view must stay black.
    EXPECT_GT(context->getLastFrameStats().drawCalls, 1u);
    EXPECT_TRUE(colorNear(at(f, 30, 15), kBlack));
    EXPECT_TRUE(colorNear(at(f, 20, 20), kRed));
}
