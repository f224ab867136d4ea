/*
 * Drives a scrolling table through layout, scrolling, reloading and touch, using a fixture that is
 * both its data source and its delegate. The table asks the fixture for counts, sizes and cells,
 * and the fixture logs those requests along with the taps and scrolls reported back. Tests either
 * move the content offset directly or send touches through the director's event dispatcher, then
 * compare the loaded cells and the logs. A changed list of lengths reaches the table through
 * reloadData, so tests edit the lengths first and reload afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/ui/TableView.h"
#include "tests/unit/engine/core/Stage.h"

using namespace engine;

namespace {

// Cells of the given lengths along the axis; records what the table asks and reports.
struct Cells : TableViewDataSource, TableViewDelegate {
    std::vector<float> lengths;
    std::vector<int> asked, touched;
    int scrolls = 0;

    int numberOfCellsInTableView(TableView*) override { return int(lengths.size()); }
    // Across the scroll axis a cell fills the view. In a horizontal 200 × 60 table a length of 150
    // gives a 150 × 60 cell.
    Size tableCellSizeForIndex(TableView* table, int i) override {
        bool vertical = table->getDirection() == ScrollDirection::Vertical;
        return vertical ? Size(table->getViewSize().width, lengths[i])
                        : Size(lengths[i], table->getViewSize().height);
    }
    // The request is logged before the lookup, so asking again for a cell already on show counts
    // too. Such a cell is handed back as it is; otherwise a new one is made with the size reported
    // for that index.
    TableViewCell* tableCellAtIndex(TableView* table, int i) override {
        asked.push_back(i);
        if (TableViewCell* shown = table->cellAtIndex(i)) return shown;
        TableViewCell* cell = TableViewCell::create();
        cell->setContentSize(tableCellSizeForIndex(table, i));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIndex()); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

// A vertical 100 × 300 table at the origin with ten 100-point cells.
class Tables : public engine::testing::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        cells.lengths.assign(10, 100);
        table = TableView::create(&cells, {100, 300});
        table->setDelegate(&cells);
        scene->addChild(table);
    }
    EventDispatcher& input() { return director()->getEventDispatcher(); }
    // Collects the indices that have a live cell at the moment; cellAtIndex gives null for a row
    // scrolled out of view.
    std::vector<int> shown() const {
        std::vector<int> result;
        for (int i = 0; i < table->getNumberOfCells(); ++i)
            if (table->cellAtIndex(i)) result.push_back(i);
        return result;
    }
    // Sends a full touch with finger id 1. The move is sent even when wobble is zero, and the
    // touch ends where the move left it.
    void tap(Vec2 at, Vec2 wobble = {}) {
        input().touchBegan(1, at);
        input().touchMoved(1, at + wobble);
        input().touchEnded(1, at + wobble);
    }

    Cells cells;
    TableView* table = nullptr;
};

}  // namespace

TEST_F(Tables, LoadsOnEnteringTheStageAndFillsFromTheTop) {
    // Nothing here calls reloadData: creating the table and adding it to the scene in SetUp is
    // enough to load it.
    EXPECT_EQ(table->getNumberOfCells(), 10);
    EXPECT_EQ(table->getContainerSize(), Size(100, 1000));
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
    // Cell 0 is at the top of the view.
    TableViewCell* first = table->cellAtIndex(0);
    EXPECT_EQ(first->getIndex(), 0);
    EXPECT_EQ(first->getParent(), table->getContainer());
    EXPECT_EQ(table->convertToNodeSpace(first->convertToWorldSpace({0, 100})), Vec2(0, 300));
    // With three 100-point cells in view, cell 0 covers y 200 to 300, cell 1 covers 100 to 200 and
    // cell 2 covers 0 to 100.
    EXPECT_EQ(table->indexAtPoint({50, 299}), 0);
    EXPECT_EQ(table->indexAtPoint({50, 150}), 1);
    EXPECT_EQ(table->indexAtPoint({50, 1}), 2);
}

TEST_F(Tables, ScrollingBringsCellsInAndTakesThemOut) {
    // The least offset is 300 - 1000 = -700, which shows the first cells. Adding 250 gives -450,
    // so the view shows container y 450 to 750: cells 2 and 5 are half visible and still have to
    // be loaded.
    table->setContentOffset(table->minContainerOffset() + Vec2(0, 250));
    EXPECT_EQ(shown(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    table->setContentOffset(table->maxContainerOffset());
    EXPECT_EQ(shown(), (std::vector<int>{7, 8, 9}));
    // Cells that left the view must be gone from the container as well, not merely hidden.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 3u);
    EXPECT_GE(cells.scrolls, 2);
}

TEST_F(Tables, HorizontalTablesFillFromTheLeftWithCellsOfTheirOwnWidths) {
    cells.lengths = {50, 150, 100, 80};
    table->setDirection(ScrollDirection::Horizontal);
    table->setViewSize({200, 60});
    table->reloadData();
    // The widths add up to 50 + 150 + 100 + 80 = 380. Cell 2 starts at x 200, exactly at the
    // view's edge, and so is not loaded yet.
    EXPECT_EQ(table->getContainerSize(), Size(380, 60));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(50, 0));
    EXPECT_EQ(table->indexAtPoint({199, 30}), 1);
    // The least offset is 200 - 380 = -180, so the view shows x 180 to 380. The last 20 points of
    // cell 1 remain visible, and view x 199 falls at 379, inside cell 3.
    table->setContentOffset(table->minContainerOffset());
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(table->indexAtPoint({199, 30}), 3);
}

TEST_F(Tables, ReloadAsksAgainAndReturnsToTheFirstCells) {
    table->setContentOffset(table->maxContainerOffset());
    cells.lengths.assign(2, 100);
    // Clears the requests made while loading and scrolling, so that only those of the reload are
    // compared.
    cells.asked.clear();
    table->reloadData();
    EXPECT_EQ(table->getNumberOfCells(), 2);
    EXPECT_EQ(cells.asked, (std::vector<int>{0, 1}));
    // Shorter than the view: the two cells sit at its top.
    EXPECT_EQ(table->convertToNodeSpace(table->cellAtIndex(0)->convertToWorldSpace({0, 100})), Vec2(0, 300));
    // The two cells fill y 100 to 300 of the view; the empty space below them belongs to no index.
    EXPECT_EQ(table->indexAtPoint({50, 50}), -1);
}

TEST_F(Tables, ATapReportsTheCellAndADragDoesNot) {
    // A wobble of (3, -4) moves the finger 5 points, which still counts as a tap.
    tap({50, 250}, {3, -4});
    EXPECT_EQ(cells.touched, (std::vector<int>{0}));
    tap({50, 150});
    EXPECT_EQ(cells.touched, (std::vector<int>{0, 1}));
    // A drag that wanders beyond the slop and comes back is no tap.
    input().touchBegan(1, {50, 150});
    EXPECT_EQ(table->getTouchedCell(), table->cellAtIndex(1));
    // One point past the slop drops the touched cell at once, and returning to the starting point
    // does not bring it back.
    input().touchMoved(1, {50, 150 + TableView::kTapSlop + 1});
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    input().touchMoved(1, {50, 150});
    input().touchEnded(1, {50, 150});
    EXPECT_EQ(cells.touched.size(), 2u);
    // Outside the view nothing is claimed.
    tap({50, 320});
    EXPECT_EQ(cells.touched.size(), 2u);
}

TEST_F(Tables, ATouchThatStopsAGlideIsNoTap) {
    input().touchBegan(1, {50, 50});
    // A frame passes after each 40-point move, so the drag has a speed and the table keeps gliding
    // once the finger lifts.
    for (int i = 1; i <= 4; ++i) {
        input().touchMoved(1, {50, 50 + 40.0f * i});
        frames(1);
    }
    input().touchEnded(1, {50, 210});
    ASSERT_TRUE(table->isMoving());
    // The first tap only halts the glide; the same tap on the resting table is then reported.
    tap({50, 150});
    EXPECT_TRUE(cells.touched.empty());
    EXPECT_FALSE(table->isMoving());
    tap({50, 150});
    EXPECT_EQ(cells.touched.size(), 1u);
}

// How the item lists use it: their own listener at fixed priority -1 takes the touch and forwards it
// by hand, and may end the table's touch when an item is pulled out.
TEST_F(Tables, AnOwnerCanForwardTouchesAndEndTheTablesTouch) {
    bool pullOut = false;
    Vec2 offsetAtPull;
    auto* owner = TouchListener::create();
    // Swallowing keeps the touch from also reaching the table's own listener, so the table gets it
    // only through the forwarding below.
    owner->setSwallowTouches(true);
    owner->onTouchBegan = [&](Touch* t, Event* e) { return table->onTouchBegan(t, e); };
    owner->onTouchMoved = [&](Touch* t, Event* e) {
        // isFollowing turns false after abandonTouch, so the offset is recorded once, at the first
        // move after pullOut is set. That move is still forwarded, and the table must ignore it.
        if (pullOut && table->isFollowing(t)) {
            offsetAtPull = table->getContentOffset();
            table->abandonTouch();
        }
        table->onTouchMoved(t, e);
    };
    owner->onTouchEnded = [&](Touch* t, Event* e) { table->onTouchEnded(t, e); };
    input().addListenerWithFixedPriority(owner, -1, scene);

    tap({50, 150});
    EXPECT_EQ(cells.touched, (std::vector<int>{1}));

    Vec2 start = table->getContentOffset();
    input().touchBegan(1, {50, 150});
    input().touchMoved(1, {50, 180});
    EXPECT_EQ(table->getContentOffset(), start + Vec2(0, 30));
    pullOut = true;
    // The pull happens here, with the table at start + 30. Neither this move nor the next may
    // scroll it, and the second of waiting shows that no glide follows.
    input().touchMoved(1, {50, 200});
    input().touchMoved(1, {50, 250});
    input().touchEnded(1, {50, 250});
    seconds(1);
    EXPECT_EQ(table->getContentOffset(), offsetAtPull);
    EXPECT_EQ(cells.touched.size(), 1u);

    // A short touch ended by the owner reports no tap either.
    input().touchBegan(1, {50, 150});
    table->abandonTouch();
    input().touchEnded(1, {50, 150});
    EXPECT_EQ(cells.touched.size(), 1u);
}

TEST_F(Tables, ASecondFingerIsIgnored) {
    input().touchBegan(1, {50, 150});
    input().touchBegan(2, {50, 250});
    // The second finger lifts over cell 0 without a report, and the first finger's tap on cell 1
    // still counts.
    input().touchEnded(2, {50, 250});
    input().touchEnded(1, {50, 150});
    EXPECT_EQ(cells.touched, (std::vector<int>{1}));
}

namespace {
// A data source that is a node, as the item lists are.
struct NodeCells : Node, Cells {};
}  // namespace

TEST_F(Tables, ADataSourceThatIsGoneIsNoLongerAsked) {
    // The owner is never added to the scene, so nothing keeps it alive past the next frame, and
    // the pointer must not be used after that.
    auto* owner = engine::create<NodeCells>();
    owner->lengths.assign(3, 100);
    TableView* orphan = TableView::create(owner, {100, 300});
    orphan->setDelegate(owner);
    scene->addChild(orphan);
    EXPECT_EQ(orphan->getNumberOfCells(), 3);
    frames(1);  // the pool drains: the owner is destroyed, the table lives on in the scene
    orphan->reloadData();
    EXPECT_EQ(orphan->getNumberOfCells(), 0);
    // There is no check after this touch: it only has to run through although the delegate was
    // destroyed along with the data source.
    input().touchBegan(1, {50, 150});
    input().touchEnded(1, {50, 150});
}
