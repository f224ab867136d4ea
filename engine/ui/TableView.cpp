/*
 * Turns the data source's cell sizes into a running list of edge distances, and from that list and
 * the content offset works out which cells belong in the container. reloadData rebuilds the list
 * and jumps to the first cell; later offset changes arrive through didScroll, which swaps cells in
 * and out. Touches pass through ScrollView first, and the cell remembered at the start is reported
 * at the end if it still qualifies.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool TableView::init(TableViewDataSource* source, Size viewSize) {
    if (!ScrollView::init(viewSize)) return false;
    source_ = source;
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::onEnter() {
    ScrollView::onEnter();
    // A table that was set up but never loaded shows its cells once it is on stage.
    if (!loaded_) reloadData();
}

void TableView::reloadData() {
    loaded_ = true;
    // Old cells must go first: layoutVisibleCells skips an index that is already in shown_, so a
    // stale cell would stay in place of the new one.
    removeAllCells();
    touchedCell_.reset();
    sizes_.clear();
    starts_.assign(1, 0.0f);
    if (TableViewDataSource* source = source_.get()) {
        int count = std::max(0, source->numberOfCellsInTableView(this));
        for (int i = 0; i < count; ++i) {
            Size s = source->tableCellSizeForIndex(this, i);
            float length = vertical() ? s.height : s.width;
            // A length that is negative or not finite counts as 0, which keeps starts_ in
            // ascending order for the binary search in indexAtPoint.
            if (!std::isfinite(length) || length < 0) length = 0;
            sizes_.push_back(length);
            // Lengths 40, 60 and 50 give starts_ 0, 40, 100, 150.
            starts_.push_back(starts_.back() + length);
        }
    }
    Size view = getViewSize();
    setContainerSize(vertical() ? Size(view.width, totalLength()) : Size(totalLength(), view.height));
    setContentOffset(vertical() ? Vec2(0, minContainerOffset().y) : Vec2(maxContainerOffset().x, 0));
    // The offset may not have changed, so lay out whether or not that scrolled.
    layoutVisibleCells();
}

TableViewCell* TableView::cellAtIndex(int index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.get();
}

int TableView::indexAtPoint(Vec2 local) const {
    Vec2 p = local - getContentOffset();
    // Container y grows upwards while cells count from the top: with a total of 150, a point at y
    // 120 lies 30 along.
    float along = vertical() ? totalLength() - p.y : p.x;
    if (sizes_.empty() || along < 0 || along >= totalLength()) return -1;
    // The last start not beyond the point wins, so a point on a shared edge belongs to the later
    // cell: with starts 0, 40, 100, 150, a point at 40 gives index 1.
    int i = int(std::upper_bound(starts_.begin(), starts_.end(), along) - starts_.begin()) - 1;
    return std::clamp(i, 0, getNumberOfCells() - 1);
}

Vec2 TableView::cellOrigin(int index) const {
    if (vertical()) return {0, totalLength() - starts_[index + 1]};
    return {starts_[index], 0};
}

void TableView::removeAllCells() {
    for (auto& [index, cell] : shown_)
        if (cell->getParent() == getContainer()) cell->removeFromParent();
    shown_.clear();
}

void TableView::layoutVisibleCells() {
    Vec2 offset = getContentOffset();
    Size view = getViewSize();
    // The stretch of the axis in view, measured from the first cell's edge.
    float from = vertical() ? totalLength() + offset.y - view.height : -offset.x;
    // In a vertical table with a total of 150 and a view of 100, offset -50 gives the stretch 0 to
    // 100.
    float to = from + (vertical() ? view.height : view.width);
    auto inView = [&](int i) { return starts_[i + 1] > from && starts_[i] < to; };

    // Cells out of view leave before new ones are asked for, so a source that reuses cells gets
    // them already detached.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (inView(it->first)) {
            ++it;
            continue;
        }
        if (it->second->getParent() == getContainer()) it->second->removeFromParent();
        it = shown_.erase(it);
    }
    TableViewDataSource* source = source_.get();
    if (!source) return;
    for (int i = 0; i < getNumberOfCells(); ++i) {
        if (!inView(i) || shown_.count(i)) continue;
        // The reference keeps the cell alive while it is taken from a former parent below.
        RefPtr<TableViewCell> cell = source->tableCellAtIndex(this, i);
        if (!cell) continue;
        cell->setIndex(i);
        cell->setAnchorPoint({0, 0});
        cell->setPosition(cellOrigin(i));
        if (cell->getParent() != getContainer()) {
            cell->removeFromParent();
            getContainer()->addChild(cell.get());
        }
        shown_[i] = cell;
    }
}

void TableView::didScroll() {
    layoutVisibleCells();
    ScrollView::didScroll();
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    // A touch that only stops a moving table is not a tap.
    int index = touchStoppedMotion() ? -1 : indexAtPoint(convertToNodeSpace(touch->getLocation()));
    touchedCell_ = index >= 0 ? cellAtIndex(index) : nullptr;
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    if (!isFollowing(touch)) return;
    ScrollView::onTouchMoved(touch, event);
    // Once dropped, the cell is not picked up again, even if the finger returns to where it began.
    if (touchTravel() > kTapSlop) touchedCell_.reset();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isFollowing(touch)) return;
    ScrollView::onTouchEnded(touch, event);
    // Moved to a local so that the cell outlives the callback even if the delegate reloads the
    // table. A cell that has left the container since the touch began is not reported.
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    if (!cell || touchTravel() > kTapSlop || cell->getParent() != getContainer()) return;
    if (TableViewDelegate* d = tableDelegate_.get()) d->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (!isFollowing(touch)) return;
    ScrollView::onTouchCancelled(touch, event);
    touchedCell_.reset();
}

void TableView::abandonTouch() {
    ScrollView::abandonTouch();
    touchedCell_.reset();
}

}  // namespace engine
