/*
 * Checks how a scrolling list sizes and places its entries, answers taps, handles locked entries
 * and slides in, out and along. Each test makes a list with addList, puts entries in it with fill,
 * then sends touches or lets time pass and reads the nodes back. fill returns the entries in
 * order, and their chosen count and points show which taps got through to them. Sounds, pop-ups
 * and locks live in shared objects, so the tests that count sounds reset the counts first, and the
 * pop-up layer is cleared before it is read again.
 */
#include <gtest/gtest.h>

#include "ListStage.h"
#include "app/layers/UiLayer.h"
#include "engine/audio/AudioEngine.h"
#include "services/SDKManager.h"
#include "state/LockManager.h"
#include "state/locks/VideoFailView.h"

using namespace engine;
using game::testing::Entry;
using game::testing::ListStage;
using game::testing::RecordingIcon;
using game::testing::ringed;

namespace {
using Lists = ListStage;

}  // namespace

TEST_F(Lists, AnEntryFramesItsPictureAndCarriesTheBadgeOnlyWhileLocked) {
    auto* list = addList(LIST_DIRECTION_HORIZONTAL);
    // Both entries share picture and key, so only their numbers, 3 and 12, can account for the
    // badge on the second.
    auto icons =
        fill(list, {{"clear.png", 3, "icon_makeup_kouhong"}, {"clear.png", 12, "icon_makeup_kouhong"}},
             LIST_DIRECTION_HORIZONTAL);
    RecordingIcon* open = icons[0];
    RecordingIcon* locked = icons[1];
    EXPECT_EQ(open->getFileName(), "clear.png");
    EXPECT_EQ(open->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // An entry is 1.28 times its picture: 96 × 1.28 = 122.88, with the picture in the middle at
    // 61.44.
    EXPECT_FLOAT_EQ(open->getContentSize().width, 96 * 1.28f);
    Node* picture = open->getChildByName("icon");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), Vec2(96 * 1.28f / 2, 96 * 1.28f / 2));
    EXPECT_EQ(open->getChildByName("lock_ad_buy"), nullptr);

    Node* badge = locked->getChildByName("lock_ad_buy");
    ASSERT_NE(badge, nullptr);
    // The badge is centred sideways but sits lower than the picture, at 0.4 × 122.88 = 49.15 from
    // the bottom.
    EXPECT_EQ(badge->getPosition(), Vec2(96 * 1.28f * 0.5f, 96 * 1.28f * 0.4f));
    EXPECT_NE(badge->getChildByName("lock"), nullptr);

    // A picture scaled down makes a smaller entry.
    std::vector<ListIconView*> items;
    // The size is read before the entry goes to addIconView, so it comes from addListIcon alone:
    // 96 × 1.28 × 0.5 = 61.44.
    RecordingIcon* half = ListView::addListIcon<RecordingIcon>(items, list, "clear.png", 0.5f, 1, 0);
    EXPECT_FLOAT_EQ(half->getContentSize().height, 96 * 1.28f * 0.5f);
    EXPECT_FLOAT_EQ(half->getChildByName("icon")->getScale(), 0.5f);
    list->addIconView(&items, LIST_DIRECTION_HORIZONTAL);
}

TEST_F(Lists, CellsAreAtLeastAHundredAcrossTheAxisAndFillTheAreaTheOtherWay) {
    struct Case {
        LIST_DIRECTION direction;
        const char* file;
        Size cell;
    } cases[] = {
        // common/page_c.png is 20 × 20 (entry 25.6), clear.png 96 × 96 (entry 122.88); "quyu" is
        // 160 × 600 in the vertical document and 640 × 160 in the horizontal one.
        {LIST_DIRECTION_VERTICAL, "common/page_c.png", {160, 100}},
        {LIST_DIRECTION_VERTICAL, "clear.png", {160, 122.88f}},
        {LIST_DIRECTION_HORIZONTAL, "common/page_c.png", {100, 160}},
        {LIST_DIRECTION_HORIZONTAL, "clear.png", {122.88f, 160}},
    };
    // Along the scroll a cell is the larger of 100 and the entry: 25.6 is raised to 100, 122.88
    // stays. The other side is the area's 160 in both directions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto* list = addList(c.direction);
        auto icons = fill(list, {{c.file, 1, ""}, {c.file, 2, ""}}, c.direction);
        Size size = list->getIconSize(1);
        EXPECT_NEAR(size.width, c.cell.width, 0.01);
        EXPECT_NEAR(size.height, c.cell.height, 0.01);
        // With two entries the valid indices are 0 and 1; one past the end and one below the start
        // both give an empty size.
        EXPECT_EQ(list->getIconSize(2), Size(0, 0));
        EXPECT_EQ(list->getIconSize(-1), Size(0, 0));
        // The entry sits at the centre of the cell that shows it.
        auto* cell = dynamic_cast<TableViewCell*>(icons[1]->getParent());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getIndex(), 1);
        EXPECT_EQ(icons[1]->getPosition(),
                  Vec2(cell->getContentSize().width / 2, cell->getContentSize().height / 2));
        // Each case adds a list of its own, so this one goes first or the two would stand on the
        // stage together.
        list->removeFromParent();
    }
}

TEST_F(Lists, TheTableKeepsTheDesignSizeOfItsCellsWhileItsAreaMatchesTheScreen) {
    auto* list = addList(LIST_DIRECTION_VERTICAL);
    fill(list, plainEntries(3), LIST_DIRECTION_VERTICAL);
    float scale = treeScale(list);
    // At a scale of 1 the factor and its inverse would be equal, and the checks below could not
    // tell them apart.
    ASSERT_GT(scale, 1.2f);  // the window is larger than the design
    Node* quyu = list->getUINode()->getChildByName("quyu");
    // The two scales cancel: at 1.5 the area shrinks to 0.667 and the table inside it grows by
    // 1.5. The table is left with the list's own scale on screen, and its view size stays in
    // design units.
    EXPECT_FLOAT_EQ(quyu->getScale(), 1 / scale);
    EXPECT_FLOAT_EQ(list->getTable()->getScale(), scale);
    EXPECT_EQ(list->getTable()->getParent(), quyu);
    EXPECT_EQ(list->getTable()->getViewSize(), Size(160, 600));
    // The whole area on screen takes the touch: its top right corner, in window points.
    Vec2 corner = quyu->convertToWorldSpace({159, 599});
    // A press without a move is enough for the table to report dragging, which shows that it took
    // the touch.
    down(corner);
    EXPECT_TRUE(list->getTable()->isDragging());
    up(corner);
}

TEST_F(Lists, ATapChoosesTheEntryWithSoundBounceAndGrey) {
    auto* list = addList(LIST_DIRECTION_VERTICAL);
    auto icons = fill(list, plainEntries(3), LIST_DIRECTION_VERTICAL);
    audio()->resetCounts();
    // The finger lifts 3 right of and 4 below the press. That is near enough to stay a tap, yet
    // far enough to show which of the two points the entry receives.
    Vec2 at = centreOf(icons[1]) + Vec2(3, -4);
    down(centreOf(icons[1]));
    up(at);
    EXPECT_EQ(icons[1]->chosen, 1);
    ASSERT_EQ(icons[1]->points.size(), 1u);
    EXPECT_EQ(icons[1]->points[0], at);  // where the finger lifted
    EXPECT_EQ(icons[0]->chosen + icons[2]->chosen, 0);
    EXPECT_EQ(audio()->getEffectStarts("doudou.mp3"), 1);
    EXPECT_GT(icons[1]->getNumberOfRunningActions(), 0u);  // the bounce
    EXPECT_NE(icons[1]->getScaleX(), 1.0f);
    EXPECT_TRUE(ringed(icons[1]));
    EXPECT_FALSE(ringed(icons[0]));
    // Half a second lets the bounce run out; it has to end at the size it began with, or repeated
    // taps would change the entry.
    seconds(0.5);
    EXPECT_FLOAT_EQ(icons[1]->getScaleX(), 1.0f);

    // Choosing another entry gives the grey to it; an entry without click effect never greys.
    icons[0]->setIsClickEffect(false);
    // With the effect off the tap still counts and still takes the mark from entry 1, so neither
    // of the two is left marked.
    tap(centreOf(icons[0]));
    EXPECT_EQ(icons[0]->chosen, 1);
    EXPECT_FALSE(ringed(icons[0]));
    EXPECT_FALSE(ringed(icons[1]));
}

TEST_F(Lists, ALockedEntryOffersTheVideoAndIsChosenOnlyAfterAFullViewing) {
    auto* list = addList(LIST_DIRECTION_HORIZONTAL);
    auto icons =
        fill(list, {{"clear.png", 1, "icon_dressup_doll_bizi"}, {"clear.png", 2, "icon_dressup_doll_bizi"}},
             LIST_DIRECTION_HORIZONTAL);
    RecordingIcon* locked = icons[1];
    audio()->resetCounts();

    // Shown in a new cell, the entry's badge puts its picture on afresh.
    WeakRef<Node> picture(locked->getChildByName("lock_ad_buy")->getChildByName("lock"));
    // The opening scroll serves here to put the entry in a new cell. The weak reference turns
    // empty once the old picture is freed, and the count of one shows that the new picture
    // replaced it and was not added beside it.
    list->onRunEndSlideStart();
    frames(1);
    EXPECT_FALSE(picture);
    EXPECT_EQ(locked->getChildByName("lock_ad_buy")->getChildrenCount(), 1u);
    seconds(0.5);

    // No video ready: the host is asked for one and the failure pop-up shows; nothing is chosen.
    tap(centreOf(locked));
    EXPECT_EQ(locked->chosen, 0);
    EXPECT_TRUE(locked->points.empty());
    EXPECT_EQ(audio()->getEffectStarts("doudou.mp3"), 0);
    EXPECT_EQ(locked->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(ringed(locked));
    EXPECT_EQ(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);
    // Exactly one child, so the index 0 on the next line is valid and no second pop-up hides
    // behind the first.
    ASSERT_EQ(UiLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<VideoFailView*>(UiLayer::getInstance()->getChildren()[0]), nullptr);
    UiLayer::getInstance()->removeAllChildren();

    // A full viewing: the spinner blocks the screen until the host reports, then the badge goes.
    SDKManager::onRewardVideoSuccess();
    // The same tap now takes the other path, since a video has been reported ready: the spinner
    // comes up in place of the failure pop-up.
    tap(centreOf(locked));
    EXPECT_EQ(locked->chosen, 0);
    ASSERT_NE(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);
    EXPECT_EQ(AudioEngine::instance().getMusicVolume(), 0);
    tap(centreOf(icons[0]));
    EXPECT_EQ(icons[0]->chosen, 0);  // the spinner takes the touch
    // The argument true reports a viewing watched to the end. One frame later the spinner is gone
    // but the badge is still there, so the two are checked at separate moments.
    SDKManager::onRewardVideoClose(true);
    frames(1);
    EXPECT_EQ(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);
    EXPECT_NE(locked->getChildByName("lock_ad_buy"), nullptr);  // the unlock waits 0.2 s
    seconds(0.25);
    EXPECT_EQ(locked->getChildByName("lock_ad_buy"), nullptr);
    EXPECT_FALSE(LockManager::getInstance()->getIconIsLock(locked));
    EXPECT_EQ(audio()->getEffectStarts("lingling.mp3"), 1);

    // The count is 1 after this tap, which also shows that unlocking did not choose the entry by
    // itself.
    tap(centreOf(locked));
    EXPECT_EQ(locked->chosen, 1);
    EXPECT_TRUE(ringed(locked));
}

TEST_F(Lists, HidingTwiceThenShowingReturnsTheStripToWhereItEntered) {
    for (LIST_DIRECTION direction : {LIST_DIRECTION_VERTICAL, LIST_DIRECTION_HORIZONTAL}) {
        auto* list = addList(direction);
        Node* ui = list->getUINode();
        // Read before anything slides, because the hidden place and the return are both measured
        // from it.
        Vec2 entered = ui->getPosition();
        float scale = treeScale(list);
        // The strip hides 200 design points away, to the right when vertical and downwards when
        // horizontal. At a scale of 1.5 that is 300 window points.
        Vec2 hidden = direction == LIST_DIRECTION_VERTICAL ? entered + Vec2(200 * scale, 0)
                                                           : entered - Vec2(0, 200 * scale);
        list->onListVisible(false);  // before the first filling: nothing happens
        seconds(1);
        EXPECT_TRUE(list->isVisible());

        fill(list, plainEntries(3), direction);
        list->onListVisible(false);
        seconds(0.3);
        // If this second call measured the distance from where the strip stands by now, the strip
        // would end too far out and the checks below would fail.
        list->onListVisible(false);
        seconds(1);
        EXPECT_FALSE(list->isVisible());
        EXPECT_NEAR(ui->getPositionX(), hidden.x, 0.01);
        EXPECT_NEAR(ui->getPositionY(), hidden.y, 0.01);

        list->onListVisible(true);
        EXPECT_TRUE(list->isVisible());
        // A look at 0.25 s finds the strip still on its way; by 0.55 s in all it has to be home.
        seconds(0.25);
        EXPECT_GT(ui->getPosition().distance(entered), 1);  // sliding, not jumping
        seconds(0.3);
        EXPECT_NEAR(ui->getPositionX(), entered.x, 0.01);
        EXPECT_NEAR(ui->getPositionY(), entered.y, 0.01);
        list->removeFromParent();
    }
}

TEST_F(Lists, TheFirstShowSlidesInFromTheHiddenPlace) {
    auto* list = addList(LIST_DIRECTION_HORIZONTAL);
    Node* ui = list->getUINode();
    Vec2 entered = ui->getPosition();
    fill(list, plainEntries(3), LIST_DIRECTION_HORIZONTAL);
    // The strip is put at the hidden place within the call itself, so its position can be checked
    // before any time passes.
    list->onListVisible(true);
    EXPECT_NEAR(ui->getPositionY(), entered.y - 200 * treeScale(list), 0.01);
    seconds(0.55);
    EXPECT_NEAR(ui->getPositionY(), entered.y, 0.01);
    // A second show does not jump back to the hidden place.
    list->onListVisible(true);
    EXPECT_NEAR(ui->getPositionY(), entered.y, 0.01);
}

TEST_F(Lists, TheOpeningScrollRunsFromTheEndBackToTheFirstEntries) {
    for (LIST_DIRECTION direction : {LIST_DIRECTION_VERTICAL, LIST_DIRECTION_HORIZONTAL}) {
        auto* list = addList(direction);
        // Cells are at least 100 along the scroll, so nine of them take 900 or more and overflow
        // an area of 600 or 640.
        fill(list, plainEntries(9), direction);
        TableView* table = list->getTable();
        Vec2 first = table->getContentOffset();  // a filled table shows its first entries
        // The far end lies at opposite limits: the largest offset in a vertical list, the smallest
        // in a horizontal one.
        Vec2 end =
            direction == LIST_DIRECTION_VERTICAL ? table->maxContainerOffset() : table->minContainerOffset();
        // Without a real distance between the two ends, the checks for a place in between would
        // prove nothing.
        ASSERT_GT(first.distance(end), 100);
        list->onRunEndSlideStart();
        EXPECT_EQ(table->getContentOffset(), end);
        seconds(0.25);
        EXPECT_GT(table->getContentOffset().distance(end), 1);
        EXPECT_GT(table->getContentOffset().distance(first), 1);
        seconds(0.3);
        EXPECT_EQ(table->getContentOffset(), first);
        list->removeFromParent();
    }
}
