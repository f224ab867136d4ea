// The cutting screen played with touches on the virtual clock: the tools' tips, the step machine, the
// basket and the jigsaw, on the generated toy documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/views/FreeSpots.h"
#include "engine/ui/ProgressBar.h"
#include "state/DataManager.h"
#include "tests/unit/app/GameFixture.h"
#include "tests/unit/app/ShellProbes.h"
#include "workshop/MakeDollCaiQieLanZiView.h"
#include "workshop/MakeDollCaiQieToolView.h"
#include "workshop/MakeDollCaiQieView.h"
#include "workshop/MakeDollDialogView.h"

using namespace engine;
using namespace game::testing;

namespace {

// The position is held in the parent's coordinates, so the conversion goes through the parent,
// which must exist.
Vec2 world(Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Dots of one group share a name and differ by tag, so both are compared. Only direct children are
// searched; the null for no match is what ends traceGroup's loop.
Node* withTag(Node* parent, const char* name, int tag) {
    for (Node* child : parent->getChildren())
        if (child->getName() == name && child->getTag() == tag) return child;
    return nullptr;
}

// Plays the screen with touch 0 alone, so a thing picked up must be released before the next one
// is taken. open comes first, as it sets the screen and tray that the other helpers read. An
// ASSERT that fails in a helper leaves that helper only; the test itself goes on.
class Cutting : public GameFixture {
protected:
    // The screen for `doll`, its greeting card tapped away and the duster in the tray.
    void open(int doll) {
        seconds(4);
        DataManager::getInstance()->setSelectDoll(doll);
        ScreenManager::getInstance()->changeScene(SCENE_MAKEDOLL_CAIQIE, false);
        // The new screen is in place as soon as changeScene returns, so it can be fetched without
        // a wait.
        screen = dynamic_cast<MakeDollCaiQieView*>(MainLayer::getInstance()->getUINode());
        ASSERT_NE(screen, nullptr);
        seconds(1);
        for (Node* child : screen->getChildren())
            if (auto* card = dynamic_cast<MakeDollDialogView*>(child))
                tap(centreOf(card->getUINode()->getChildByName("duihua")->getChildByName("ok")));
        seconds(1);
        for (Node* child : screen->getChildren())
            if (auto* found = dynamic_cast<MakeDollCaiQieToolView*>(child)) tray = found;
        ASSERT_NE(tray, nullptr);
        ASSERT_EQ(screen->getStep(), CAIQIE_DUST);
    }

    Node* tool(const char* name) const {
        return tray->getToolNode()->getChildByName("tool1")->getChildByName(name);
    }
    Node* doll() const { return screen->getDollNode(); }
    Node* dust() const { return doll()->getChildByName("bu")->getChildByName("zangwu"); }
    // Looks inside the part in play, not the whole toy that doll() gives, so the result changes
    // from part to part. Call it only while getDoll() is not null.
    Node* pieces() const { return screen->getDoll()->getChildByName("bu"); }
    MakeDollCaiQieLanZiView* basket() const { return screen->getLanZiView(); }
    Node* board(const char* name) const { return doll()->getChildByName("pintu")->getChildByName(name); }
    Node* looseArea() const { return basket()->getLooseArea(); }
    Node* dot(Node* group, int tag) const { return withTag(group, "dian", tag); }

    // Picks a tool up and holds it until its copy has its carried size.
    void pickUp(const char* name) {
        finger = centreOf(tool(name));
        director()->getEventDispatcher().touchBegan(0, finger);
        // toolTipTo works from the copy's current scale, so measuring while the copy still grows
        // would put the tip in the wrong place.
        seconds(0.6);
    }
    // Moves the finger so that the carried thing's working tip lands on `tip`.
    void tipTo(Vec2 tip, Vec2 offset) {
        // The tip is the finger plus the offset, so the finger is the tip minus it: for a tip at
        // (500, 800) and an offset of (-40, 50) the finger goes to (540, 750).
        finger = {tip.x - offset.x, tip.y - offset.y};
        director()->getEventDispatcher().touchMoved(0, finger);
        frames(1);
    }
    // The tools' tips, as fractions of the copy's scaled size from the finger.
    void toolTipTo(Vec2 tip) {
        Node* copy = tray->getDropingView();
        ASSERT_NE(copy, nullptr);
        const std::string& name = tray->getDropNode()->getName();
        // Any tool other than the two named takes the last pair, as the scissors do. For a 100 ×
        // 100 copy at scale 1 the duster's tip lies 40 left of and 50 above the finger.
        Vec2 f = name == "danzi"   ? Vec2{-0.4f, 0.5f}
                 : name == "fenbi" ? Vec2{-0.5f, 0.5f}
                                   : Vec2{-0.8f, 0.8f};
        Size s = copy->getContentSize();
        tipTo(tip, {f.x * s.width * copy->getScaleX(), f.y * s.height * copy->getScaleY()});
    }
    void release() {
        // Lifts at the last point that a pick-up or move stored in finger, so the drop happens
        // where the tip was last put.
        director()->getEventDispatcher().touchEnded(0, finger);
        frames(1);
    }
    // A piece's drag tip sits 0.3 of the copy's size left of and above the finger.
    static Vec2 pieceOffset(Node* copy) {
        // A 200 × 100 copy at scale 0.5 gives (-30, 15).
        Size s = copy->getContentSize();
        return {-0.3f * s.width * copy->getScaleX(), 0.3f * s.height * copy->getScaleY()};
    }
    // The view that carries the copy is passed in, because it differs: the screen carries freshly
    // cut pieces, the basket carries the loose ones of the jigsaw.
    void grab(Node* node, DropView* view) {
        finger = world(node);
        director()->getEventDispatcher().touchBegan(0, finger);
        seconds(0.6);
        ASSERT_NE(view->getDropingView(), nullptr);
    }

    void dustAll() {
        pickUp("danzi");
        // The tip swings 20 points to either side of the dust, so that each step is a real move.
        // The limit of 400 turns dust that never fades into a failed check later on instead of an
        // endless loop.
        for (int i = 0; dust()->getOpacity() > 0 && i < 400; ++i)
            toolTipTo({world(dust()).x + (i % 2 ? 20.0f : -20.0f), world(dust()).y});
        release();
        seconds(0.6);  // the duster's copy flies home before the chalk can be taken
    }
    // Joins the dots of the current group in tag order; returns with the chalk still held.
    void traceGroup() {
        // Fetched once, before the loop: joining the last dot makes getDian() move on to the next
        // group, and asking again for each dot would mix the two.
        Node* group = screen->getDian();
        // Tags must run from 1 without a gap, since the first missing one ends the loop.
        for (int tag = 1; Node* d = dot(group, tag); ++tag)
            toolTipTo(world(d));
    }
    void traceAll() {
        pickUp("fenbi");
        // getDian() gives null when no group is left, and the chalk stays in hand from one group
        // to the next. The limit of 10 stops the loop if a group never completes.
        for (int i = 0; screen->getDian() && i < 10; ++i)
            traceGroup();
        release();
    }
    void cut() {
        // The step passes from CAIQIE_TRACED to CAIQIE_SCISSORS on a delay, so the scissors cannot
        // be used right after the last dot.
        seconds(1.1);
        ASSERT_EQ(screen->getStep(), CAIQIE_SCISSORS);
        pickUp("jiandao");
        toolTipTo(world(dot(screen->getDoll()->getChildByName("dian")->getChildByName("dian1"), 1)));
        release();
        // The cut runs on by itself after the scissors are let go. Its length is not fixed here:
        // frames pass until the step changes, 3600 at most.
        for (int i = 0; screen->getStep() == CAIQIE_CUTTING && i < 60 * 60; ++i)
            frames(1);
        seconds(0.6);  // the basket slides in
    }
    void dropInBasket(Node* piece) {
        // The grab has to come before the offset is worked out, because the copy it measures
        // exists only once the piece is held.
        grab(piece, screen);
        tipTo(world(basket()->getLanZi()), pieceOffset(screen->getDropingView()));
        release();
        seconds(0.5);
    }
    void playPart() {
        // Expects the chalk step with a part in play and nothing held.
        traceAll();
        cut();
        ASSERT_EQ(screen->getStep(), CAIQIE_BASKET);
        // Copied first, so the loop stays valid whatever a drop does to the list of children.
        std::vector<Node*> all = pieces()->getChildren();
        for (Node* piece : all)
            dropInBasket(piece);
    }
    // Dusts, then plays every part; the jigsaw's pieces are out of the basket when it returns.
    void playToJigsaw() {
        dustAll();
        while (screen->getStep() == CAIQIE_CHALK && screen->getDoll())
            playPart();
        seconds(3);
        ASSERT_EQ(screen->getStep(), CAIQIE_JIGSAW);
    }
    // Only carries the piece over the slot; the caller lets go with release(), which leaves room
    // to check the slot while the piece is still held.
    void place(Node* piece, Node* slot) {
        grab(piece, basket());
        tipTo(world(slot), pieceOffset(basket()->getDropingView()));
    }

    MakeDollCaiQieView* screen = nullptr;
    MakeDollCaiQieToolView* tray = nullptr;
    Vec2 finger;
};

}  // namespace

TEST_F(Cutting, DustAtThreeGoesToOneThenToNothingWithOneSparkleAndAFullBar) {
    open(1);
    // A low odd value makes the end quick to reach and tests it: one wipe takes off 2, from 3 to
    // 1, and the next has to stop at 0 instead of going below it.
    dust()->setOpacity(3);
    int sparkles = audio()->getEffectStarts("dress.mp3");
    pickUp("danzi");
    toolTipTo(world(dust()));
    EXPECT_EQ(dust()->getOpacity(), 1);
    toolTipTo({world(dust()).x + 10, world(dust()).y});
    EXPECT_EQ(dust()->getOpacity(), 0);
    // A further wipe over dust already gone must not play the sparkle again.
    toolTipTo({world(dust()).x - 10, world(dust()).y});
    EXPECT_EQ(audio()->getEffectStarts("dress.mp3"), sparkles + 1);
    auto* bar =
        dynamic_cast<ProgressBar*>(dust()->getParent()->getChildByName("jindu")->getChildByName("pro"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    // Reaching zero is not enough to move on; the step changes when the duster is let go.
    EXPECT_EQ(screen->getStep(), CAIQIE_DUST);
    release();
    EXPECT_EQ(screen->getStep(), CAIQIE_CHALK);
    EXPECT_EQ(tool("danzi")->getOpacity(), 0);
}

TEST_F(Cutting, TheDusterAwayFromTheDustLeavesItAsItIs) {
    open(1);
    pickUp("danzi");
    toolTipTo({5, 5});
    release();
    EXPECT_EQ(dust()->getOpacity(), 255);
    EXPECT_EQ(screen->getStep(), CAIQIE_DUST);
}

TEST_F(Cutting, ChalkJoinsDotsOnlyInTagOrder) {
    open(1);
    dustAll();
    Node* group = screen->getDian();
    ASSERT_NE(group, nullptr);
    pickUp("fenbi");
    // Dot 3 is touched while it is still hidden and before its turn, so it must stay as it was.
    toolTipTo(world(dot(group, 3)));
    EXPECT_FALSE(dot(group, 3)->isVisible());
    EXPECT_NE(dot(group, 3)->getOpacity(), 255);

    toolTipTo(world(dot(group, 1)));
    EXPECT_EQ(dot(group, 1)->getOpacity(), 255);
    EXPECT_TRUE(dot(group, 2)->isVisible());
    toolTipTo(world(dot(group, 2)));
    toolTipTo(world(dot(group, 3)));
    EXPECT_EQ(dot(group, 3)->getOpacity(), 255);
    // Three joined dots make two lines, tagged 1 and 2.
    EXPECT_TRUE(withTag(group, "xian", 1)->isVisible());
    EXPECT_TRUE(withTag(group, "xian", 2)->isVisible());
}

// The rabbit's second part, its two ears, has two dot groups.
TEST_F(Cutting, APendingGroupKeepsTheChalkStepAndTheScissorsCutFromALine) {
    open(1);
    dustAll();
    playPart();
    ASSERT_EQ(screen->getStep(), CAIQIE_CHALK);
    ASSERT_NE(screen->getDoll(), nullptr);
    // Kept because getDian() will have moved on by the time the scissors need a line of this
    // group.
    Node* first = screen->getDian();
    pickUp("fenbi");
    traceGroup();
    Node* second = screen->getDian();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The chalk is let go with one group still to trace, so it must stay in the tray for another
    // turn.
    release();
    EXPECT_EQ(screen->getStep(), CAIQIE_CHALK);
    EXPECT_EQ(tool("fenbi")->getOpacity(), 255);

    seconds(0.5);
    traceAll();
    EXPECT_EQ(screen->getStep(), CAIQIE_TRACED);
    seconds(1.1);
    ASSERT_EQ(screen->getStep(), CAIQIE_SCISSORS);
    pickUp("jiandao");
    // cut() starts from a dot; touching a line between dots has to start the cutting as well.
    toolTipTo(world(withTag(first, "xian", 1)));
    EXPECT_EQ(screen->getStep(), CAIQIE_CUTTING);
    release();
}

TEST_F(Cutting, APieceDroppedBesideTheBasketFliesBackAndStaysOpaque) {
    open(1);
    dustAll();
    traceAll();
    cut();
    ASSERT_EQ(screen->getStep(), CAIQIE_BASKET);
    Node* piece = pieces()->getChildren().front();
    Vec2 home = world(piece);
    grab(piece, screen);
    tipTo({100, 1500}, pieceOffset(screen->getDropingView()));
    release();
    seconds(0.5);
    EXPECT_EQ(piece->getOpacity(), 255);
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(world(piece), home);
    EXPECT_EQ(screen->getDropingView(), nullptr);
    EXPECT_EQ(screen->getStep(), CAIQIE_BASKET);

    dropInBasket(piece);
    EXPECT_EQ(piece->getOpacity(), 0);
    // One accepted piece ends the basket step here, as the first part has a single piece.
    EXPECT_EQ(screen->getStep(), CAIQIE_CHALK);
}

TEST_F(Cutting, LoosePiecesCarryTheirTagsAndFillTheBoardThroughToTheNextButton) {
    open(1);
    playToJigsaw();
    // Multisets count repeated tags too: two pieces of tag 1 against a single slot of tag 1 would
    // pass as plain sets.
    std::multiset<int> loose, slots;
    for (Node* piece : looseArea()->getChildren())
        loose.insert(piece->getTag());
    for (Node* slot : board("bu")->getChildren())
        slots.insert(slot->getTag());
    EXPECT_EQ(loose, slots);

    // A slot of another tag does not take the piece, which flies back and stays loose.
    Node* piece = looseArea()->getChildren().front();
    Node* wrong = nullptr;
    for (Node* slot : board("bu")->getChildren())
        if (slot->getTag() != piece->getTag()) wrong = slot;
    ASSERT_NE(wrong, nullptr);
    place(piece, wrong);
    release();
    seconds(1.1);
    EXPECT_NE(piece->getOpacity(), 0);
    // An empty slot rests at opacity 1 and a matching piece raises it to 255, so 1 means the wrong
    // piece left no trace.
    EXPECT_EQ(wrong->getOpacity(), 1);
    EXPECT_EQ(basket()->getDropingView(), nullptr);

    Vec2 centre{540, 960};
    for (Node* loosePiece : std::vector<Node*>(looseArea()->getChildren())) {
        Node* slot = withTag(board("bu"), "cao", loosePiece->getTag());
        grab(loosePiece, basket());
        // The board has grown about the slot, which now stands at the middle of the window.
        EXPECT_NEAR(world(slot).x, centre.x, 2);
        EXPECT_NEAR(world(slot).y, centre.y, 2);
        tipTo(world(slot), pieceOffset(basket()->getDropingView()));
        // The slot is filled in while the piece is still held over it, before the release.
        EXPECT_EQ(slot->getOpacity(), 255);
        release();
        seconds(1.1);
    }
    EXPECT_EQ(screen->getStep(), CAIQIE_DONE);
    EXPECT_TRUE(barButton("mainbtn_next.png")->isVisible());
    tap(worldPosition(barButton("mainbtn_next.png")));
    EXPECT_EQ(ScreenManager::getInstance()->currentScene, SCENE_MAKEDOLL_FENGXIAN);
}

TEST_F(Cutting, LoosePiecesLieWhereNothingElseIsAndWobbleRoundTheirOwnPlaces) {
    open(1);
    playToJigsaw();
    std::vector<Node*> pieces = looseArea()->getChildren();
    ASSERT_GE(pieces.size(), 2u);
    // Where each piece has been: a wobble round its own place spans one step each way, at most.
    std::vector<Rect> reach;
    for (Node* piece : pieces)
        reach.push_back({piece->getPositionX(), piece->getPositionY(), 0, 0});
    // Two boxes are apart when a gap separates them along either axis. Shared edges count as
    // apart: x 0–10 and x 10–20 do not overlap.
    auto apart = [](const Rect& a, const Rect& b) {
        return a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() || b.maxY() <= a.minY();
    };
    std::optional<Rect> board = windowBounds(doll()->getChildByName("pintu"));
    ASSERT_TRUE(board);
    // Long after they were laid out, every piece is still round its place, off the board and apart
    // from the others.
    for (int round = 0; round < 20; ++round) {
        // Twenty rounds of 0.75 s watch the pieces for 15 seconds, long enough for a slow drift to
        // add up.
        seconds(0.75);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Vec2 at = pieces[i]->getPosition();
            // Widens the box to take in the new position. A piece seen at x 95 and 105 has a reach
            // of 10 and passes; one that strays to 106 has 11 and fails.
            float x0 = std::min(reach[i].minX(), at.x), y0 = std::min(reach[i].minY(), at.y);
            float x1 = std::max(reach[i].maxX(), at.x), y1 = std::max(reach[i].maxY(), at.y);
            reach[i] = {x0, y0, x1 - x0, y1 - y0};
            EXPECT_LE(reach[i].size.width, 10.01f) << "piece " << i << " drifts sideways";
            EXPECT_LE(reach[i].size.height, 10.01f) << "piece " << i << " drifts up or down";
            std::optional<Rect> box = windowBounds(pieces[i]);
            ASSERT_TRUE(box);
            EXPECT_TRUE(apart(*box, *board)) << "piece " << i << " on the board";
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_TRUE(apart(*box, *windowBounds(pieces[j]))) << "pieces " << i << " and " << j;
        }
    }
}

TEST_F(Cutting, AToyWithoutPartsGoesFromDustingStraightToTheJigsaw) {
    open(1);
    // The parts are found by name; with none, dusting leads to the board.
    for (Node* child : std::vector<Node*>(doll()->getChildren()))
        if (child->getName().rfind("bu", 0) == 0 && child->getName() != "bu") child->setName("gone");
    dustAll();
    // Even without a part the chalk step is entered for a moment; the jigsaw follows on a delay.
    EXPECT_EQ(screen->getStep(), CAIQIE_CHALK);
    seconds(0.5);
    EXPECT_EQ(screen->getStep(), CAIQIE_JIGSAW);
    EXPECT_TRUE(doll()->getChildByName("pintu")->isVisible());
}
