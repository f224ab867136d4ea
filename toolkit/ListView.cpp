#include "toolkit/ListView.h"

#include <algorithm>
#include <cmath>

#include "app/effects/EffectManager.h"
#include "app/sound/SoundManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "state/LockManager.h"
#include "state/locks/LockView.h"

using namespace engine;

namespace {
// Narrow entries still get a cell a finger can hit.
constexpr float kMinCellLength = 100;
// How far (design points) an entry must be pulled across the strip before it comes out.
constexpr float kPullDistance = 60;
constexpr float kSlideSeconds = 0.5f;
}  // namespace

Node* ListView::getQuYu() const {
    Node* ui = getUINode();
    return ui ? ui->getChildByName("quyu") : nullptr;
}

float ListView::treeScale() const {
    Node* ui = getUINode();
    return ui ? ui->getScale() : 1.0f;
}

ListIconView* ListView::itemAt(int index) const {
    return index >= 0 && index < int(icons.size()) ? icons[index].get() : nullptr;
}

void ListView::addIconView(std::vector<ListIconView*>* items, LIST_DIRECTION newDirection) {
    if (table) table->removeFromParent();
    table.reset();
    // The entries of the last filling may die here; nothing may keep pointing at one.
    touchedItem.reset();
    icons.clear();
    if (items)
        for (ListIconView* item : *items) {
            icons.emplace_back(item);
            item->release();  // the caller's extra reference now belongs to the list
        }
    direction = newDirection;
    Node* quyu = getQuYu();
    if (!quyu) return;
    table = TableView::create(this, quyu->getContentSize());
    table->setDirection(vertical() ? ScrollDirection::Vertical : ScrollDirection::Horizontal);
    table->setDelegate(this);
    // The list forwards its touches by hand; the table's own listener would take a second finger.
    table->setTouchEnabled(false);
    table->setPosition(0, 0);
    quyu->addChild(table.get());
    // The cells keep their design size while the table's touch area matches the screen.
    float scale = treeScale();
    quyu->setScale(scale != 0 ? 1 / scale : 1);
    table->setScale(scale);
    table->reloadData();
}

Size ListView::getIconSize(int index) const {
    ListIconView* item = itemAt(index);
    if (!item) return {0, 0};
    Size size = item->getContentSize();
    Node* quyu = getQuYu();
    if (!table || !quyu) return size;
    Size area = quyu->getContentSize();
    if (vertical()) return {area.width, std::max(size.height, kMinCellLength)};
    return {std::max(size.width, kMinCellLength), area.height};
}

Size ListView::tableCellSizeForIndex(TableView*, int index) {
    return getIconSize(index);
}

int ListView::numberOfCellsInTableView(TableView*) {
    return int(icons.size());
}

TableViewCell* ListView::tableCellAtIndex(TableView* view, int index) {
    if (TableViewCell* shown = view->cellAtIndex(index)) return shown;
    TableViewCell* cell = TableViewCell::create();
    Size size = getIconSize(index);
    cell->setContentSize(size);
    ListIconView* item = itemAt(index);
    if (!item) return cell;
    // Cells are never reused: the same entry moves to whichever cell shows its index.
    RefPtr<ListIconView> keep(item);
    item->removeFromParent(false);
    cell->addChild(item);
    item->setPosition(size.width / 2, size.height / 2);
    if (auto* badge = dynamic_cast<LockView*>(item->getChildByName("lock_ad_buy"))) badge->changeLockPng();
    return cell;
}

ListIconView* ListView::getFreeEntry() const {
    Size win = Director::getInstance()->getWinSize();
    Rect window(0, 0, win.width, win.height);
    for (const RefPtr<ListIconView>& item : icons) {
        if (item->getIconNum() < 1 || !item->isRunning() ||
            LockManager::getInstance()->getIconIsLock(item.get()))
            continue;
        Size size = item->getContentSize();
        if (window.containsPoint(item->convertToWorldSpace({size.width / 2, size.height / 2})))
            return item.get();
    }
    return nullptr;
}

void ListView::showChosen(const ListIconView* chosen) {
    for (const RefPtr<ListIconView>& item : icons)
        item->onClickEffect(item.get() == chosen);
}

void ListView::tableCellTouched(TableView*, TableViewCell* cell) {
    ListIconView* item = cell ? itemAt(cell->getIndex()) : nullptr;
    if (!item) return;
    if (LockManager::getInstance()->getIconIsLock(item)) {
        LockManager::getInstance()->onClickIconLock(item);
        return;
    }
    RefPtr<ListIconView> keep(item);  // a choice may refill the list
    ++choices;
    item->onClick(touchPoint);
    item->onClick();
    SoundManager::getInstance()->onPlayEffect("doudou.mp3");
    EffectManager::getInstance()->playToFlatToInit(item, 1, 1);
    showChosen(item);
}

bool ListView::isPull(Vec2 at) const {
    float across = vertical() ? at.x - touchPoint.x : at.y - touchPoint.y;
    return std::fabs(across) > kPullDistance * treeScale();
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    // The drop view's listener hands over only the one touch the list follows.
    if (!table) return false;
    touchedItem.reset();
    if (!table->onTouchBegan(touch, event)) return false;
    touchPoint = touch->getLocation();
    if (TableViewCell* cell = table->getTouchedCell()) touchedItem = itemAt(cell->getIndex());
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
    if (dragging) {
        onDropListMoved(touch);
        return;
    }
    ListIconView* item = touchedItem.get();
    // While the copy of the last drag still flies home, no new one can start.
    if (isDroped && item && item->getIconNum() >= 0 && !getDropingView() && isPull(touch->getLocation()) &&
        !LockManager::getInstance()->getIconIsLock(item)) {
        // The table neither scrolls nor reports a tap for this touch any more.
        if (table) table->abandonTouch();
        dragging = true;
        onDropListBegan(touch);
        return;
    }
    if (table) table->onTouchMoved(touch, event);
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    if (dragging) {
        dragging = false;
        onDropListEnded(touch);
        touchedItem.reset();
        return;
    }
    touchedItem.reset();
    touchPoint = touch->getLocation();
    if (table) table->onTouchEnded(touch, event);
}

void ListView::onDropListBegan(Touch* touch) {
    // The copy is a copy of the entry itself, its picture and badge.
    setDropNode(touchedItem.get());
    onDropBegin(touch, "", false, 0, 1.2f, false);
}

void ListView::onDropListMoved(Touch* touch) {
    onDropMove(touch);
}

void ListView::onDropListEnded(Touch* touch) {
    // Dropped anywhere, the entry is chosen, without sound or bounce; the copy flies home hidden.
    RefPtr<ListIconView> item(touchedItem.get());
    showChosen(item.get());
    if (Node* copy = getDropingView()) copy->setVisible(false);
    if (item) {
        ++choices;
        item->onClick(touchPoint);
        item->onClick();
    }
    onDropEnd(touch);
}

void ListView::onListVisible(bool visible) {
    Node* ui = getUINode();
    if (!table || !ui) return;
    Node* bg = ui->getChildByName("bg");
    Size bgSize = bg ? bg->getContentSize() : Size();
    Vec2 hidden = vertical() ? Vec2(shownPosition.x + bgSize.width * ui->getScaleX(), shownPosition.y)
                             : Vec2(shownPosition.x, shownPosition.y - bgSize.height * ui->getScaleY());
    ui->stopAllActions();
    if (visible) {
        setVisible(true);
        if (!placed) {
            ui->setPosition(hidden);
            placed = true;
        }
        ui->runAction(MoveTo::create(kSlideSeconds, shownPosition));
        return;
    }
    WeakRef<ListView> self(this);
    ui->runAction(Sequence::create(
        {DelayTime::create(0.1), MoveTo::create(kSlideSeconds, hidden), CallFunc::create([self] {
             if (self) self->setVisible(false);
         })}));
}

void ListView::onShowDropList(std::vector<ListIconView*>* items, LIST_DIRECTION direction) {
    setIsDroped(true);
    if (items->size() > 1) {
        addIconView(items, direction);
        onListVisible(true);
        onRunEndSlideStart();
    } else {
        // Not taken: the references the filling took for the list go with the entries.
        for (ListIconView* item : *items)
            item->release();
        onListVisible(false);
    }
}

void ListView::onRunEndSlideStart() {
    if (!table) return;
    table->reloadData();
    Vec2 from = vertical() ? table->maxContainerOffset() : table->minContainerOffset();
    Vec2 to = vertical() ? table->minContainerOffset() : table->maxContainerOffset();
    table->setContentOffset(from);
    table->setContentOffsetInDuration(to, kSlideSeconds);
}

void ListView::onEnter() {
    touchListener = createTouchListener();
    // Ahead of the scene's other listeners; owned by the list, so skipped while it is off stage.
    Director::getInstance()->getEventDispatcher().addListenerWithFixedPriority(touchListener.get(), -1, this);
    if (Node* ui = getUINode()) shownPosition = ui->getPosition();
    // The list runs no effect timer: skip the view base's entering.
    Node::onEnter();
}

void ListView::onExit() {
    Director::getInstance()->getEventDispatcher().removeListener(touchListener.get());
    touchListener.reset();
    dragging = false;
    touchedItem.reset();
    DropView::onExit();
    icons.clear();
}
