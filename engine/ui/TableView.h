#pragma once
// A scroll view of cells along its axis, asked of a data source: cell 0 at the top of a vertical
// table, at the left of a horizontal one. Only the cells that overlap the view are in the container;
// cells that scroll out are removed from it, and the data source is asked again when they come back
// (it may hand back the same cell object).
//
// A tap on a cell (a touch that stays within kTapSlop points of where it began, and that did not
// begin by stopping a moving table) reports the cell to the delegate.
#include <map>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class TableViewCell : public Node {
public:
    static TableViewCell* create() { return engine::create<TableViewCell>(); }
    bool init() override { return true; }
    // The index the cell shows, set by the table; -1 when it shows none.
    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }

private:
    int index_ = -1;
};

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    // Height of the cell in a vertical table, width in a horizontal one (the other side is the view's).
    virtual Size tableCellSizeForIndex(TableView* table, int index) = 0;
    // The cell to show at index; the table positions it and adds it to its container.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int index) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
public:
    static constexpr float kTapSlop = 10;

    static TableView* create(TableViewDataSource* source, Size viewSize) {
        return engine::create<TableView>(source, viewSize);
    }
    bool init(TableViewDataSource* source, Size viewSize);

    void setDataSource(TableViewDataSource* source) { source_ = source; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);

    // Asks the data source again for everything and shows the first cells. A table that enters the
    // stage without having been loaded loads then.
    void reloadData();
    int getNumberOfCells() const { return int(sizes_.size()); }
    // The cell shown at index, or null when that index is not in view.
    TableViewCell* cellAtIndex(int index) const;
    // The cell the current touch began on; null once the touch strays or ends.
    TableViewCell* getTouchedCell() const { return touchedCell_.get(); }
    // The index under a point in the table's own space, or -1.
    int indexAtPoint(Vec2 local) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void abandonTouch() override;

    void onEnter() override;

protected:
    void didScroll() override;

private:
    bool vertical() const { return getDirection() == ScrollDirection::Vertical; }
    float totalLength() const { return starts_.empty() ? 0 : starts_.back(); }
    // Position of a cell in the container.
    Vec2 cellOrigin(int index) const;
    // Puts in the container exactly the cells that overlap the view.
    void layoutVisibleCells();
    void removeAllCells();

    DelegatePtr<TableViewDataSource> source_;
    DelegatePtr<TableViewDelegate> tableDelegate_;
    std::vector<float> sizes_;   // along the axis
    std::vector<float> starts_;  // distance from the first edge to each cell; one more entry, the total
    std::map<int, RefPtr<TableViewCell>> shown_;
    RefPtr<TableViewCell> touchedCell_;
    bool loaded_ = false;
};

}  // namespace engine
