// The tiled dissolve: a grid node's content vanishes tile by tile from the bottom-left corner.
#include <functional>

#include "engine/core/CompositeActions.h"
#include "engine/render/GridNode.h"
#include "engine/render/TiledFadeOut.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

class GridTest : public RenderStage {
protected:
    // A window-sized grid node covered by a red picture.
    GridNode* curtain() {
        GridNode* grid = GridNode::create();
        grid->setContentSize({kWidth, kHeight});
        Sprite* red = Sprite::createWithTexture(solidTexture(kWidth, kHeight, kRed));
        red->setAnchorPoint({0, 0});
        grid->addChild(red);
        scene->addChild(grid);
        return grid;
    }
    // The centres of the bottom-left and top-right tiles of an 8 × 8 grid on the window.
    static constexpr int kTile = kWidth / 8, kFirst = kTile / 2, kLast = kWidth - kTile / 2;
};

TEST_F(GridTest, DrawsLikeAPlainNodeWithoutAGrid) {
    curtain();
    Image f = frame();
    EXPECT_TRUE(colorNear(at(f, kFirst, kFirst), kRed));
    EXPECT_TRUE(colorNear(at(f, kLast, kLast), kRed));
}

TEST_F(GridTest, FadesTilesFromBottomLeftToTopRight) {
    GridNode* grid = curtain();
    grid->runAction(TiledFadeOut::create(1.5, 8, 8));
    frames(1);
    EXPECT_TRUE(grid->hasGrid());
    Image f = frame();
    EXPECT_TRUE(colorNear(at(f, kFirst, kFirst), kRed)) << "every tile whole at the start";
    EXPECT_TRUE(colorNear(at(f, kLast, kLast), kRed));

    seconds(0.75);
    f = frame();
    EXPECT_TRUE(colorNear(at(f, kFirst, kFirst), kBlack)) << "the first corner has gone by half time";
    EXPECT_TRUE(colorNear(at(f, kLast, kLast), kRed)) << "the far corner has not started";
    EXPECT_TRUE(colorNear(at(f, kLast, kFirst), kRed)) << "tiles on the diagonal are shrinking";
    EXPECT_TRUE(colorNear(at(f, kLast - kTile / 2, kFirst), kBlack)) << "...from their edges";

    seconds(0.75);
    f = frame();
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(colorNear(at(f, kFirst, kFirst), kBlack));
    EXPECT_TRUE(colorNear(at(f, kLast, kLast), kBlack)) << "nothing left at the end";
    EXPECT_TRUE(colorNear(at(f, kWidth / 2, kHeight / 2), kBlack));
}

// The capture is drawn again only in a frame whose content differs from what it holds: a still
// curtain costs its tiles alone, and every kind of change still shows in the next frame.
TEST_F(GridTest, DrawsItsCaptureAgainOnlyWhenItsContentChanges) {
    GridNode* grid = curtain();
    grid->setGrid(2, 2);
    auto* red = static_cast<Sprite*>(grid->getChildren().front());
    auto drawCalls = [&] { return context->getLastFrameStats().drawCalls; };
    EXPECT_TRUE(colorNear(at(frame(), kFirst, kFirst), kRed));
    unsigned capturing = drawCalls();
    frame();
    EXPECT_EQ(drawCalls(), capturing - 1) << "a still curtain draws its tiles only";

    RefPtr<Texture> green(solidTexture(kWidth, kHeight, kGreen));
    struct Change {
        const char* what;
        std::function<void()> apply;
        Color4B expected;
        bool capturedDraws = true;  // a capture of nothing on the target draws nothing into it
    };
    const Change changes[] = {
        {"a tint",
         [&] {
             red->setColor({128, 255, 255});
         },
         {128, 0, 0, 255}},
        {"the picture's pixels", [&] { red->getTexture()->update(solidImage(kWidth, kHeight, kBlue)); },
         kBlue},
        {"a corner of the picture's pixels",
         [&] {
             red->getTexture()->updateRegion(solidImage(kWidth, kHeight, kRed), 0, kHeight - kTile, kTile,
                                             kTile);
         },
         {128, 0, 0, 255}},
        {"a child moved off", [&] { red->setPositionX(kWidth); }, kBlack, false},
        {"a picture swapped",
         [&] {
             red->setPositionX(0);
             red->setColor({255, 255, 255});
             red->setTexture(green.get());
         },
         kGreen},
    };
    for (const Change& change : changes) {
        change.apply();
        EXPECT_TRUE(colorNear(at(frame(), kFirst, kFirst), change.expected)) << change.what;
        EXPECT_EQ(drawCalls(), change.capturedDraws ? capturing : capturing - 1) << change.what;
        frame();
        EXPECT_EQ(drawCalls(), capturing - 1) << change.what << ", then still";
    }
}

TEST_F(GridTest, KeepsTheGridNodesOwnTransformAndOpacity) {
    GridNode* grid = curtain();
    grid->setGrid(2, 2);
    grid->setScale(0.5f);
    grid->setOpacity(128);
    grid->setTileScale(1, 1, 0);
    Image f = frame();
    EXPECT_TRUE(colorNear(at(f, 8, 8), {128, 0, 0, 255}));
    EXPECT_TRUE(colorNear(at(f, 24, 24), kBlack)) << "the hidden top-right tile";
    EXPECT_TRUE(colorNear(at(f, 40, 40), kBlack)) << "outside the half-size node";
}

TEST_F(GridTest, TiledFadeOutLeavesOtherNodesAlone) {
    Sprite* plain = Sprite::createWithTexture(solidTexture(10, 10, kRed));
    plain->setPosition(20, 20);
    scene->addChild(plain);
    plain->runAction(Sequence::create({TiledFadeOut::create(0.5, 4, 4)}));
    seconds(0.5);
    EXPECT_TRUE(colorNear(at(frame(), 20, 20), kRed));
    EXPECT_EQ(TiledFadeOut::create(1, 0, 4), nullptr);
}

TEST_F(GridTest, MakingItsCaptureMidFrameKeepsTheClipOfWhatWasDrawnBefore) {
    // A clipped view holding a wide picture and then a grid node: the grid node makes its capture texture
    // in the middle of the frame, after the picture was queued under the view's clip.
    ScrollView* view = ScrollView::create({20, 20});
    view->setContainerSize({20, 20});
    Sprite* wide = Sprite::createWithTexture(solidTexture(kWidth, 10, kRed));
    wide->setAnchorPoint({0, 0});
    view->getContainer()->addChild(wide);
    GridNode* grid = GridNode::create();
    grid->setContentSize({4, 4});
    grid->setGrid(2, 2);
    view->getContainer()->addChild(grid);
    scene->addChild(view);
    Image f = frame();
    EXPECT_TRUE(colorNear(at(f, 5, 5), kRed));
    EXPECT_TRUE(colorNear(at(f, 40, 5), kBlack)) << "outside the view";
}

}  // namespace
}  // namespace engine::testing
