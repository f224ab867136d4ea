/*
 * Plays fingers on list strips and checks which touches pull an entry out, scroll the strip,
 * choose an entry or are left to others. A test adds a list to the running scene, fills it and
 * sends down, move and up, each followed by a frame. What happened is read from the "drop_view"
 * copy on the effect layer, the counters of the recording entries and their rings. Entry pointers
 * belong to one filling, so after a refill the old ones may be dangling. Tests that loop remove
 * their list, so that each round starts with its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ListStage.h"

using namespace engine;
using game::testing::ListStage;
using game::testing::RecordingIcon;
using game::testing::ringed;

namespace {
using ListTouches = ListStage;
}  // namespace

// The limit is strict and measured only across the strip: sideways on a vertical one, up or down
// on a horizontal one, in either direction. A strip filled without pulling, a negative number or a
// lock each keep the entry in, even at 80 points.
TEST_F(ListTouches, AnEntryComesOutOnlyOnAPullLongerThanSixtyScaledPointsAcrossTheStrip) {
    struct Case {
        const char* what;
        LIST_DIRECTION direction;
        Vec2 pull;  // in scaled design points
        bool droped;
        int number;
        const char* lockName;
        bool drags;
    } cases[] = {
        {"vertical, exactly 60 sideways", LIST_DIRECTION_VERTICAL, {-60, 0}, true, 1, "", false},
        {"vertical, 61 sideways", LIST_DIRECTION_VERTICAL, {-61, 0}, true, 1, "", true},
        {"vertical, 61 to the right", LIST_DIRECTION_VERTICAL, {61, 0}, true, 1, "", true},
        {"vertical, 61 along the strip", LIST_DIRECTION_VERTICAL, {0, 61}, true, 1, "", false},
        {"vertical, on a strip without pulling", LIST_DIRECTION_VERTICAL, {-80, 0}, false, 1, "", false},
        {"vertical, a negative number", LIST_DIRECTION_VERTICAL, {-80, 0}, true, -1, "", false},
        {"vertical, a locked entry", LIST_DIRECTION_VERTICAL, {-80, 0}, true, 2, "icon_makeup_meimao", false},
        {"horizontal, exactly 60 up", LIST_DIRECTION_HORIZONTAL, {0, 60}, true, 1, "", false},
        {"horizontal, 61 up", LIST_DIRECTION_HORIZONTAL, {0, 61}, true, 1, "", true},
        {"horizontal, 61 down", LIST_DIRECTION_HORIZONTAL, {0, -61}, true, 1, "", true},
        {"horizontal, 61 along the strip", LIST_DIRECTION_HORIZONTAL, {-61, 0}, true, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* list = addList(c.direction);
        auto icons =
            fill(list, {{"clear.png", c.number, c.lockName}, {"clear.png", 3, ""}}, c.direction, c.droped);
        float scale = treeScale(list);
        ASSERT_EQ(scale, 1.5f);
        // Starting on whole pixels keeps the boundary case exact: 60 points × 1.5 = 90 pixels with
        // no rounding error. A fractional start could turn that into slightly more than 90 and
        // bring the entry out.
        Vec2 start(std::round(centreOf(icons[0]).x), std::round(centreOf(icons[0]).y));
        down(start);
        // The finger gets there in small steps, as a finger does.
        for (int i = 1; i <= 4; ++i)
            move(start + c.pull * (scale * i / 4));
        // For 61 points the four steps reach 22.875, 45.75, 68.625 and 91.5 pixels, so only the
        // last one passes the limit of 90.
        EXPECT_EQ(dropView() != nullptr, c.drags);
        // A drag never reaches the table: it neither scrolls nor reports a tap.
        if (c.drags) {
            EXPECT_FALSE(list->getTable()->isDragging());
        }
        up(start + c.pull * scale);
        // A drag chooses its entry on release. A pull that fell short chooses nothing, since the
        // finger moved too far to count as a tap.
        EXPECT_EQ(icons[0]->chosen, c.drags ? 1 : 0);
        EXPECT_EQ(icons[1]->chosen, 0);
        // Leaves time for the copy to fly home and vanish, so the next round's check for a copy
        // doesn't find this one.
        seconds(0.5);
        list->removeFromParent();
    }
}

TEST_F(ListTouches, APullOnALockedEntryScrollsTheStripInstead) {
    auto* list = addList(LIST_DIRECTION_HORIZONTAL);
    auto icons = fill(list, plainEntries(9, "icon_dressup_doll_yanse"), LIST_DIRECTION_HORIZONTAL);
    Vec2 offset = list->getTable()->getContentOffset();
    // The finger ends 120 pixels to the left and 96 up. At scale 1.5 the upward part is 64 points,
    // enough to bring out an unlocked entry, so the lock alone makes this a scroll.
    Vec2 start = centreOf(icons[1]);  // number 2: locked
    down(start);
    for (int i = 1; i <= 8; ++i)
        move(start + Vec2(-15 * i, 12 * i));
    EXPECT_EQ(dropView(), nullptr);
    // Asks for 50 of the 120 pixels only, as the strip need not follow from the very first
    // movement.
    EXPECT_LT(list->getTable()->getContentOffset().x, offset.x - 50);
    up(start + Vec2(-120, 96));
    EXPECT_EQ(icons[1]->chosen, 0);
}

TEST_F(ListTouches, TouchesBeforeTheFirstFillingAndOutsideTheAreaAreLeftToOthers) {
    auto* list = addList(LIST_DIRECTION_VERTICAL);
    Node* quyu = list->getUINode()->getChildByName("quyu");
    Vec2 inside = quyu->convertToWorldSpace({80, 300});
    // The handler is called directly because its return value is what matters: false leaves the
    // touch to other listeners. The same point is claimed once the list has been filled.
    EXPECT_FALSE(list->onTouchBegan(Touch::create(0, inside), nullptr));
    auto icons = fill(list, plainEntries(2), LIST_DIRECTION_VERTICAL);
    // Five units below the lower edge of "quyu", so even a filled list must not claim it.
    EXPECT_FALSE(list->onTouchBegan(Touch::create(0, quyu->convertToWorldSpace({80, -5})), nullptr));
    EXPECT_TRUE(list->onTouchBegan(Touch::create(0, inside), nullptr));
}

TEST_F(ListTouches, RefillingUnderAFingerLeavesNothingForTheFingerToDragOrChoose) {
    for (bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "refilled during a drag" : "refilled under a pressing finger");
        auto* list = addList(LIST_DIRECTION_VERTICAL);
        auto icons = fill(list, plainEntries(3), LIST_DIRECTION_VERTICAL);
        float scale = treeScale(list);
        ASSERT_EQ(scale, 1.5f);
        Vec2 start(std::round(centreOf(icons[0]).x), std::round(centreOf(icons[0]).y));
        down(start);
        // 70 points is past the limit of 60, so the copy is already out when the refill comes.
        if (dragging) move(start + Vec2(-70 * scale, 0));
        ASSERT_EQ(dropView() != nullptr, dragging);
        // Keeps this one old entry alive so that its counter can still be read. The other old
        // pointers must not be used after the refill.
        RefPtr<RecordingIcon> released(icons[0]);  // something else may keep an entry the list let go
        auto fresh = fill(list, plainEntries(2), LIST_DIRECTION_VERTICAL);
        frames(2);  // the other old entries are gone now
        for (int i = 1; i <= 4; ++i)
            move(start + Vec2(-40 * i * scale, 0));
        if (!dragging) {
            EXPECT_EQ(dropView(), nullptr);
        }
        // The finger has gone 160 points across by now, so a press the list still remembered would
        // have become a drag and this release would choose something.
        up(start + Vec2(-160 * scale, 0));
        seconds(0.5);
        EXPECT_EQ(dropView(), nullptr);
        // The counters only go up, so a sum of zero means that neither the new entries nor the old
        // one was chosen.
        EXPECT_EQ(fresh[0]->chosen + fresh[1]->chosen + released->chosen, 0);
        // The list takes the next touch as usual.
        tap(centreOf(fresh[1]));
        EXPECT_EQ(fresh[1]->chosen, 1);
        list->removeFromParent();
    }
}

TEST_F(ListTouches, TheListFollowsOnlyTheFingerItClaimed) {
    auto* list = addList(LIST_DIRECTION_VERTICAL);
    auto icons = fill(list, plainEntries(4), LIST_DIRECTION_VERTICAL);
    float scale = treeScale(list);
    Vec2 first = centreOf(icons[0]);
    Vec2 second = centreOf(icons[2]);
    down(first, 0);
    move(first + Vec2(-40 * scale, 0), 0);
    move(first + Vec2(-80 * scale, 0), 0);
    Node* copy = dropView();
    ASSERT_NE(copy, nullptr);

    // A second finger lands on another entry, pulls it and lifts: nothing of it reaches the list.
    down(second, 1);
    // The same 80 points brought the first entry out, so only the finger's identity keeps this one
    // in.
    move(second + Vec2(-80 * scale, 0), 1);
    up(second + Vec2(-80 * scale, 0), 1);
    EXPECT_EQ(icons[2]->chosen, 0);
    // An entry being dragged is hidden in its cell; this one staying visible shows that no drag
    // began on it.
    EXPECT_TRUE(icons[2]->isVisible());
    EXPECT_EQ(dropViews(), 1);

    // The first finger is still the one dragging, and its release chooses its own entry once.
    Vec2 there = first + Vec2(-120 * scale, 30);
    move(there, 0);
    EXPECT_EQ(dropView(), copy);
    // The copy hangs by a fixed point, 0.8 of its width and 0.2 of its height from its lower left
    // corner, and that point must lie exactly under the finger after a move.
    EXPECT_EQ(copy->convertToWorldSpace(
                      Vec2(copy->getContentSize().width * 0.8f, copy->getContentSize().height * 0.2f))
                  .distance(there),
              0);
    up(there, 0);
    EXPECT_EQ(icons[0]->chosen, 1);
    EXPECT_EQ(icons[2]->chosen, 0);
    seconds(0.5);
    EXPECT_EQ(dropView(), nullptr);

    // A second finger tapping while the first only presses is not taken either.
    down(first, 0);
    down(second, 1);
    up(second, 1);
    EXPECT_EQ(icons[2]->chosen, 0);
    up(first, 0);
    // One choice from the drag above and one from this press and release. The second finger's tap
    // in between neither added to it nor cancelled it.
    EXPECT_EQ(icons[0]->chosen, 2);
}

TEST_F(ListTouches, ADragOutChoosesTheEntryAndRingsOnlyIt) {
    auto* list = addList(LIST_DIRECTION_HORIZONTAL);
    auto icons = fill(list, plainEntries(3), LIST_DIRECTION_HORIZONTAL);
    float scale = treeScale(list);
    tap(centreOf(icons[2]));  // an earlier choice
    ASSERT_TRUE(ringed(icons[2]));
    // Lets the tap's own effects end before the sounds are reset, so that sound and bounce can be
    // checked for the drag alone.
    seconds(0.5);
    audio()->resetCounts();

    Vec2 start = centreOf(icons[0]);
    down(start);
    // Each step rises 25 points, so the third, at 75, is the first past the limit of 60. The small
    // sideways drift doesn't count on a horizontal strip.
    for (int i = 1; i <= 6; ++i)
        move(start + Vec2(10 * i, 25 * i * scale));
    Node* copy = dropView();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(icons[0]->isVisible());      // the entry stays in its cell, hidden
    EXPECT_EQ(copy->getChildrenCount(), 1u);  // a copy of the picture
    Vec2 end = start + Vec2(200, 400 * scale);
    move(end);
    up(end);

    EXPECT_EQ(icons[0]->chosen, 1);
    // Both forms of `onClick` are called once for a single drag, the one with a point and the one
    // without.
    ASSERT_EQ(icons[0]->points.size(), 1u);
    EXPECT_EQ(icons[0]->points[0], start);  // where the finger came down
    EXPECT_TRUE(ringed(icons[0]));
    EXPECT_FALSE(ringed(icons[1]));
    // The ring has moved here from the entry tapped earlier: a choice by dragging clears the old
    // one just as a tap does.
    EXPECT_FALSE(ringed(icons[2]));
    EXPECT_EQ(audio()->getEffectStarts("doudou.mp3"), 0);
    EXPECT_EQ(icons[0]->getNumberOfRunningActions(), 0u);  // no bounce
    EXPECT_FALSE(copy->isVisible());                       // the copy flies home hidden
    // The entry shows again in its cell only once the copy is gone.
    seconds(0.35);
    EXPECT_EQ(dropView(), nullptr);
    EXPECT_TRUE(icons[0]->isVisible());

    // The list takes the next tap as usual.
    tap(centreOf(icons[1]));
    EXPECT_EQ(icons[1]->chosen, 1);
}
