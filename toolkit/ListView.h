#pragma once
// A scrolling strip of choices (ListIconView entries) in the rectangle "quyu" of the list's node tree.
// A tap chooses an entry, or starts the unlock flow of a locked one; on strips that allow it an entry
// can be pulled out and dropped anywhere, which chooses it too. Styling screens subclass it: onRun
// builds the node tree (the UI node, with "quyu" and "bg"), and their own filling calls addIconView.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TableView.h"
#include "toolkit/DropView.h"
#include "toolkit/ListIconView.h"

enum LIST_DIRECTION : int32_t {
    LIST_DIRECTION_VERTICAL = 1,
    LIST_DIRECTION_HORIZONTAL = 2,
};

class ListView : public DropView, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static ListView* create() { return engine::create<ListView>(); }

    // Builds an entry for a list's filling: number, style and lock name set before the picture (which
    // looks up the lock), one reference taken for the list, appended to `items`.
    template <class Item>
    static Item* addListIcon(std::vector<ListIconView*>& items, ListView* list, const std::string& file,
                             float scale, int32_t number, int32_t style, const std::string& lockName = "") {
        Item* item = Item::create();
        item->setIconNum(number);
        item->setIconStyle(style);
        item->setIconName(lockName);
        item->setListView(list);
        item->addFile(file, scale);
        item->retain();
        items.push_back(item);
        return item;
    }

    // Replaces the entries. The list takes over the one reference of each that its caller took.
    void addIconView(std::vector<ListIconView*>* items, LIST_DIRECTION direction);
    // Slides the strip in, or out (right for a vertical strip, down for a horizontal one) and hides it.
    void onListVisible(bool visible);
    // Reloads and runs the strip from its end back to its first entries.
    void onRunEndSlideStart();
    // A pull-out strip's filling: entries can be pulled out; with more than the empty choice the strip
    // takes them, slides in and runs back from its end, else it lets them go and slides out.
    void onShowDropList(std::vector<ListIconView*>* items, LIST_DIRECTION direction);

    virtual void onDropListBegan(engine::Touch* touch);
    virtual void onDropListMoved(engine::Touch* touch);
    virtual void onDropListEnded(engine::Touch* touch);

    void scrollViewDidScroll(engine::ScrollView*) override {}
    virtual void scrollViewDidZoom(engine::ScrollView*) {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, int index) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    virtual bool getIsDroped() const { return isDroped; }
    virtual void setIsDroped(bool droped) { isDroped = droped; }

    // The cell of entry `index`: at least 100 across the strip's axis, the width or height of "quyu"
    // the other way.
    engine::Size getIconSize(int index) const;
    engine::TableView* getTable() const { return table.get(); }
    LIST_DIRECTION getDirection() const { return direction; }
    const std::vector<engine::RefPtr<ListIconView>>& getIcons() const { return icons; }
    // How many choices the player has made from this strip, by tap or pull.
    int getChoices() const { return choices; }
    // The first unlocked entry past the clear one that shows on the window, or null.
    ListIconView* getFreeEntry() const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onEnter() override;
    void onExit() override;

private:
    engine::Node* getQuYu() const;
    float treeScale() const;
    bool vertical() const { return direction == LIST_DIRECTION_VERTICAL; }
    ListIconView* itemAt(int index) const;
    // Greys the chosen entry and shows every other one white.
    void showChosen(const ListIconView* chosen);
    bool isPull(engine::Vec2 at) const;

    std::vector<engine::RefPtr<ListIconView>> icons;
    engine::Vec2 shownPosition;
    engine::Vec2 touchPoint;
    bool dragging = false;
    engine::RefPtr<engine::TouchListener> touchListener;
    engine::WeakRef<ListIconView> touchedItem;
    bool placed = false;
    engine::RefPtr<engine::TableView> table;
    LIST_DIRECTION direction = LIST_DIRECTION(0);
    bool isDroped = false;
    int choices = 0;
};
