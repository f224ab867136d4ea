// The floating drag copy: how it is built, picked up, carried and flown home; what happens to it when
// its view leaves the stage; and what a second finger can do.
#include <gtest/gtest.h>

#include <memory>

#include "tests/unit/app/ShellProbes.h"
#include "ToolkitFixture.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Sprite.h"
#include "state/map/MapView.h"

using namespace engine;
using namespace game::testing;

namespace {
class Drops : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        tray = showTray();
        // Sounds counted while the game started are wiped, so a count of 1 later is the drag's
        // own.
        audio()->resetCounts();
    }
    // Also called after a test has removed its tray. With takeDrags on, a drop offer starts a
    // drag; with it off, the same press can end as a click.
    Tray* showTray() {
        Tray* made = show<Tray>("tray.csb");
        made->takeDrags = true;
        return made;
    }
    Node* tool(const std::string& name, int tag = -1) { return tray->tool("tool1", name, tag); }
    // The button bar's main menu, which slides aside during a drag.
    static Node* bar() { return barButton("mainbtn_set_on.png")->getParent(); }

    Tray* tray = nullptr;
};

// The same tray with a headless renderer, so that off-screen canvases can be drawn and read.
class CanvasDrops : public Drops {
protected:
    void SetUp() override {
        Drops::SetUp();
        context = headlessRenderer();
        ASSERT_TRUE(context) << "no headless render context";
    }
    // The base teardown runs while the context still exists; resetting it first would take it away
    // from whatever the game still holds.
    void TearDown() override {
        Drops::TearDown();
        context.reset();
    }
    // The picture a sprite shows (its texture with its flips), drawn alone and read back upright.
    static Image shownPicture(Sprite* sprite, int width, int height) {
        // A fresh sprite takes only the texture and flips, leaving out the source's position,
        // scale and anchor; with anchor (0, 0) and the reader's size as its content size, it fills
        // the canvas exactly.
        Sprite* probe = Sprite::createWithTexture(sprite->getTexture());
        probe->setFlippedX(sprite->isFlippedX());
        probe->setFlippedY(sprite->isFlippedY());
        probe->setAnchorPoint({0, 0});
        probe->setContentSize({float(width), float(height)});
        RenderCanvas* reader = RenderCanvas::create(width, height);
        reader->drawNode(probe);
        return reader->newImage();
    }
    std::unique_ptr<RenderContext> context;
};
}  // namespace

TEST_F(Drops, TheCopyPopsUpSwingsInFollowsTheFingerAndFliesHome) {
    Node* duster = tool("duster");
    Node* shadow = tool("yingzi", 1);
    Vec2 barHome = bar()->getPosition();
    const float s = scaled(1);  // the duster's scale 1 on the window

    // Sent without the frame that down() adds, so that the checks below see the starting values
    // before the animation has moved them.
    events().touchBegan(0, {100, 100});
    Node* copy = dropView();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLocalZOrder(), 100);
    EXPECT_EQ(copy->getAnchorPoint(), Vec2(0.8f, 0.2f));
    EXPECT_EQ(copy->getPosition(), Vec2(100, 100));
    EXPECT_NEAR(copy->getScale(), s * 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(copy->getRotation(), 30);
    auto* picture = dynamic_cast<Sprite*>(copy);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTexture(), static_cast<Sprite*>(duster)->getTexture());
    EXPECT_EQ(picture->getContentSize(), Size(100, 100));
    EXPECT_FALSE(duster->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(tray->getDropNode(), duster);
    EXPECT_EQ(tray->getDropingView(), copy);
    EXPECT_EQ(audio()->getEffectStarts("drop_music.mp3"), 1);

    // The duster's children come along: its brush tip as a picture in place, its plain marker as an
    // empty node of the same shape.
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    auto* tip = dynamic_cast<Sprite*>(copy->getChildren()[0]);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getTexture(), static_cast<Sprite*>(duster->getChildByName("tou"))->getTexture());
    EXPECT_EQ(tip->getPosition(), Vec2(50, 90));
    Node* mark = copy->getChildren()[1];
    EXPECT_EQ(dynamic_cast<Sprite*>(mark), nullptr);
    EXPECT_EQ(mark->getContentSize(), Size(10, 12));
    EXPECT_EQ(mark->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(mark->getPosition(), Vec2(0, 0)) << "a plain node's place is not copied";

    // By now the growth from 0.8 to 1.2 times the scale and the swing from 30 degrees to 0 are
    // over; 1.2 is the factor RecordingTray hands to onDropBegin.
    seconds(0.55);
    EXPECT_NEAR(copy->getScale(), s * 1.2f, 1e-3);
    EXPECT_NEAR(copy->getRotation(), 0, 1e-3);
    EXPECT_NE(bar()->getPosition(), barHome) << "the bar slides aside during the drag";

    move({400, 600});
    EXPECT_EQ(copy->getPosition(), Vec2(400, 600));
    EXPECT_EQ(tray->dropMoves, 1);
    RefPtr<Touch> finger = Touch::create(0, {400, 600});
    // The offsets are fractions of the copy's drawn size, 100 × s × 1.2 each way. As the copy
    // hangs by its anchor (0.8, 0.2), -0.3 and +0.3 lead from the finger to (0.5, 0.5), the
    // picture's middle.
    Vec2 workingTip = tray->getDropTip(finger.get(), -0.3f, 0.3f);
    EXPECT_NEAR(workingTip.x, 400 - 0.3f * 100 * s * 1.2f, 0.05f);
    EXPECT_NEAR(workingTip.y, 600 + 0.3f * 100 * s * 1.2f, 0.05f);

    events().touchEnded(0, {400, 600});
    // The flight goes from (400, 600) back to (100, 100), so half way is (250, 350); the
    // tolerances allow for small timing differences.
    seconds(0.15);
    ASSERT_EQ(dropView(), copy);
    EXPECT_NEAR(copy->getPositionX(), 250, 12) << "half way home";
    EXPECT_NEAR(copy->getPositionY(), 350, 20);
    // With the copy landed, the tool, its shadow and the drop node must all be as they were before
    // the drag.
    seconds(0.2);
    EXPECT_EQ(dropView(), nullptr);
    EXPECT_TRUE(duster->isVisible());
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(tray->getDropNode(), nullptr);
    EXPECT_EQ(tray->getDropingView(), nullptr);
    EXPECT_EQ(tray->getDropTip(finger.get(), -0.3f, 0.3f), Vec2(400, 600)) << "no copy: the finger";
    seconds(0.3);
    EXPECT_EQ(bar()->getPosition(), barHome);
}

TEST_F(Drops, ACopyOfAPictureKeepsItsLookAndACopyOfAnyOtherNodeOnlyItsShape) {
    Sprite* picture = Sprite::create("page_c.png");
    ASSERT_NE(picture, nullptr);
    picture->setAnchorPoint({0.2f, 0.3f});
    // The values set here differ from a new sprite's, so a property that was not carried over
    // cannot pass by accident.
    picture->setVisible(false);
    picture->setOpacity(100);
    picture->setScale(2, 3);
    picture->setPosition(7, 8);
    picture->setFlippedX(true);
    // The child is there to be left out: addReaderDropView copies one node, while the copy made
    // for a drag also gets copies of the tool's children.
    picture->addChild(Node::create());
    auto* copy = dynamic_cast<Sprite*>(tray->addReaderDropView(picture));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), picture->getTexture());
    EXPECT_EQ(copy->getAnchorPoint(), Vec2(0.2f, 0.3f));
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_FLOAT_EQ(copy->getScaleX(), 2);
    EXPECT_FLOAT_EQ(copy->getScaleY(), 3);
    EXPECT_EQ(copy->getPosition(), Vec2(7, 8));
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_EQ(copy->getChildrenCount(), 0u);
    EXPECT_EQ(copy->getParent(), nullptr);

    Node* plain = Node::create();
    plain->setAnchorPoint({0.5f, 0.25f});
    plain->setContentSize({10, 12});
    plain->setPosition(7, 8);
    plain->setScale(2);
    plain->setVisible(false);
    Node* shape = tray->addReaderDropView(plain);
    EXPECT_EQ(dynamic_cast<Sprite*>(shape), nullptr);
    EXPECT_EQ(shape->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(shape->getContentSize(), Size(10, 12));
    // Place, scale and visibility keep a new node's defaults here, unlike those of a picture.
    EXPECT_EQ(shape->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(shape->getScale(), 1);
    EXPECT_TRUE(shape->isVisible());
}

TEST_F(CanvasDrops, TheCopyOfAnOffScreenCanvasShowsItUpright) {
    // A picture red above blue, drawn into a canvas that the duster carries (as the bath's toy
    // carries its snapshot).
    constexpr int kSide = 64;
    Image redOverBlue(kSide, kSide);
    // Image row 0 is the top, so rows 0 to 31 are red and 32 to 63 blue.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            redOverBlue.setPixel(x, y, y < kSide / 2 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255});
    Sprite* source = Sprite::createWithTexture(Texture::create(redOverBlue));
    source->setAnchorPoint({0, 0});
    RenderCanvas* canvas = RenderCanvas::create(kSide, kSide);
    ASSERT_NE(canvas, nullptr);
    canvas->drawNode(source);
    // Set apart from the defaults, because the copy must take its place and scale from the canvas
    // node, but its anchor from the sprite inside it.
    canvas->setPosition(30, 40);
    canvas->setScale(0.5f);
    tool("duster")->addChild(canvas);

    down({100, 100});
    Node* copy = dropView();
    ASSERT_NE(copy, nullptr);
    // Two children come from the scene and the canvas was added last, so its copy is at index 2.
    ASSERT_EQ(copy->getChildrenCount(), 3u);
    auto* snapshot = dynamic_cast<Sprite*>(copy->getChildren()[2]);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getPosition(), Vec2(30, 40));
    EXPECT_FLOAT_EQ(snapshot->getScale(), 0.5f);
    EXPECT_EQ(snapshot->getAnchorPoint(), canvas->getSprite()->getAnchorPoint());
    Image shown = shownPicture(snapshot, kSide, kSide);
    ASSERT_FALSE(shown.empty());
    // Rows 3 and 60 are sampled, well inside each colour. A copy that came out upside down would
    // give blue at row 3.
    EXPECT_EQ(shown.pixel(5, 3).r, 255) << "red on top";
    EXPECT_EQ(shown.pixel(5, 3).b, 0);
    EXPECT_EQ(shown.pixel(5, kSide - 4).b, 255) << "blue below";
    EXPECT_EQ(shown.pixel(5, kSide - 4).r, 0);
    up({100, 100});
}

TEST_F(Drops, AScreenChangeUnderADragLeavesNoCopyPutsTheBarBackAndTheNextScreenTakesTouches) {
    Vec2 barHome = bar()->getPosition();
    down(world(tool("duster")));
    move({400, 600});
    seconds(0.4);
    ASSERT_NE(bar()->getPosition(), barHome);

    ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    seconds(0.35);  // the curtain has cleared the layers: the tray is gone under the finger
    EXPECT_EQ(MainLayer::getInstance()->getChildrenCount(), 0u);
    // The finger is still down though its tray has gone; this move must not bring a copy back.
    move({450, 650});
    EXPECT_EQ(dropViews(), 0);
    seconds(0.35);
    EXPECT_EQ(bar()->getPosition(), barHome);
    up({450, 650});

    seconds(3);
    EXPECT_EQ(runningCurtain(), nullptr);
    auto* map = dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode());
    ASSERT_NE(map, nullptr);
    Node* level = nullptr;
    for (Node* child : map->getUINode()->getChildren())
        if (child->getName() == "level" && child->getTag() == 4) level = child;
    ASSERT_NE(level, nullptr);
    // A tap that opens the level shows that the interrupted drag has not left touches blocked.
    tap(centreOf(level));
    seconds(0.5);
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_MAKEUP);
}

TEST_F(Drops, AViewRemovedMidDragTakesItsCopyAlongAndTheNextTrayTakesTouches) {
    Vec2 barHome = bar()->getPosition();
    down(world(tool("duster")));
    move({400, 600});
    // The tray pointer is not used again until showTray replaces it, since the removed view may
    // already be destroyed.
    tray->removeFromParent();
    frames(1);
    EXPECT_EQ(dropViews(), 0);
    seconds(0.35);
    EXPECT_EQ(bar()->getPosition(), barHome);
    up({400, 600});

    tray = showTray();
    // With drags refused, the tap goes on to onToolClick, which is what the check needs; otherwise
    // it could start a drag.
    tray->takeDrags = false;
    tap(world(tool("chalk")));
    ASSERT_EQ(tray->clicks.size(), 1u) << "the drag guard lets touches through";
    EXPECT_EQ(tray->clicks[0], tool("chalk"));
}

TEST_F(Drops, ASecondFingerChangesNothingWhileTheFirstPressesOrDrags) {
    for (TOOL_DROP_TYPE type : {TOOL_DROP_BEGAN, TOOL_DROP_PULL}) {
        SCOPED_TRACE(type);
        tray->setDropType(type);
        // One tray serves both rounds, so what it recorded is emptied first.
        tray->dropOffers.clear();
        tray->clicks.clear();
        tray->dropEnds = 0;
        Node* duster = tool("duster");
        const Vec2 start = world(duster), chalk = world(tool("chalk")), pen = world(tool("pen", 1));
        // Another finger presses, slides and lifts: a tap, a pull and a drop end were it the first.
        auto secondFinger = [&](Vec2 at) {
            down(at, 1);
            move(at + Vec2(0, scaled(60) + 1), 1);
            up(at, 1);
        };

        down(start);
        secondFinger(chalk);
        Vec2 pulled = start + Vec2(0, scaled(60) + 1);
        move(pulled);
        // TOOL_DROP_BEGAN offers the tool on the press, TOOL_DROP_PULL only after a pull of about
        // 60 design points; after this move either type must have made exactly one offer, for the
        // first finger's tool.
        ASSERT_EQ(tray->dropOffers.size(), 1u);
        EXPECT_EQ(tray->dropOffers[0], duster) << "the first finger's tool is dragged";
        EXPECT_EQ(tray->getDropNode(), duster);
        EXPECT_TRUE(tray->clicks.empty());

        secondFinger(pen);
        EXPECT_EQ(tray->dropEnds, 0);
        move({500, 700});
        ASSERT_NE(dropView(), nullptr);
        EXPECT_EQ(dropView()->getPosition(), Vec2(500, 700));
        up({500, 700});
        EXPECT_EQ(tray->dropEnds, 1);
        EXPECT_EQ(tray->dropOffers.size(), 1u);

        seconds(0.5);
        EXPECT_EQ(dropViews(), 0);
        EXPECT_TRUE(duster->isVisible());
        // Under TOOL_DROP_BEGAN the tap would start a drag, as takeDrags is on; the pull type lets
        // it end as a click in both rounds.
        tray->setDropType(TOOL_DROP_PULL);
        tap(chalk);
        ASSERT_EQ(tray->clicks.size(), 1u) << "the next touch works";
        EXPECT_EQ(tray->clicks[0], tool("chalk"));
    }
}

TEST_F(Drops, OneCopyAtATimeAndALandingCopyRestoresOnlyTheNodeItWasStartedFor) {
    Node* duster = tool("duster");
    Node* chalk = tool("chalk");
    tap(world(duster));  // a drag on touch-began, ended at once: the copy flies home
    // Still inside the flight home, which takes about 0.3 seconds.
    seconds(0.1);
    ASSERT_EQ(dropViews(), 1);

    tray->setDropNode(chalk);
    RefPtr<Touch> touch = Touch::create(7, world(chalk));
    // Refused because a copy is still in the air. The chalk must stay visible, as no copy of it
    // would land to show it again.
    EXPECT_FALSE(tray->onDropBegin(touch.get(), "", false, 0, 1.2f, false));
    EXPECT_EQ(dropViews(), 1);
    EXPECT_TRUE(chalk->isVisible());
    // A screen that carries on as if the refused drag ran: its moves and its end leave the landing
    // copy alone.
    Node* landing = dropView();
    Vec2 flying = landing->getPosition();
    touch->moveTo({600, 900});
    tray->onDropMove(touch.get());
    EXPECT_EQ(landing->getPosition(), flying);
    tray->onDropEnd(touch.get());

    // The landing belongs to the duster, so it shows the duster and its shadow but must not clear
    // the drop node, which has been the chalk since setDropNode.
    seconds(0.3);
    EXPECT_EQ(dropViews(), 0);
    EXPECT_TRUE(duster->isVisible());
    EXPECT_TRUE(tool("yingzi", 1)->isVisible());
    EXPECT_EQ(tray->getDropNode(), chalk) << "the landing copy leaves the newer drop node alone";
}
