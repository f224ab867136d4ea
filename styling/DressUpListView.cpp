/*
 * Answers what the screen asks about a dress-up category from one table row each, and builds the
 * choice strip from the same rows. The lookups are static and need no strip, so the tray can turn
 * a button name into a category by itself. A category without a row yields empty or zero results
 * instead of failing.
 */
#include "styling/DressUpListView.h"

#include <vector>

#include "app/views/ReaderManager.h"
#include "styling/DressUpListIconView.h"

using namespace engine;

namespace {

struct Category {
    DRESSUP_LIST type;
    const char* tool;  // the tray button
    const char* tile;  // the strip tiles' word
    int count;
    int clearValue;
};

// The tray word and the tile word differ for the dress only: its button is "lianyiqun" but its
// tiles are named "yifu", so neither can stand in for the other.
constexpr Category kCategories[] = {
    {DRESSUP_TOUFA, "toufa", "toufa", 16, 1},
    {DRESSUP_LIANYIQUN, "lianyiqun", "yifu", 12, 1},
    {DRESSUP_XIEZI, "xiezi", "xiezi", 8, 1},
    {DRESSUP_ERHUAN, "erhuan", "erhuan", 8, 0},
    {DRESSUP_XIANGLIAN, "xianglian", "xianglian", 8, 0},
};

const Category* findCategory(DRESSUP_LIST type) {
    for (const Category& category : kCategories)
        if (category.type == type) return &category;
    return nullptr;
}

}  // namespace

void DressUpListView::onRun() {
    if (Node* ui =
            ReaderManager::getNodeFromStudio("list1.csb", ALIGN_RIGHT_BOTTOM, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

const char* DressUpListView::getCategoryName(DRESSUP_LIST type) {
    const Category* category = findCategory(type);
    return category ? category->tool : "";
}

DRESSUP_LIST DressUpListView::getCategory(const std::string& toolName) {
    for (const Category& category : kCategories)
        if (toolName == category.tool) return category.type;
    // Zero is none of the enumerators, so a caller can test the result as a plain condition.
    return DRESSUP_LIST(0);
}

int DressUpListView::getCount(DRESSUP_LIST type) {
    const Category* category = findCategory(type);
    return category ? category->count : 0;
}

int DressUpListView::getClearValue(DRESSUP_LIST type) {
    const Category* category = findCategory(type);
    return category ? category->clearValue : 0;
}

// Dress choice 3 gives "wj_5/wj_ui/wj_yifu_ui3.png". The number is not checked against the
// category's count; callers keep it within 1 to that count.
std::string DressUpListView::getTilePicture(DRESSUP_LIST type, int number) {
    const Category* category = findCategory(type);
    if (!category) return "";
    return std::string("wj_5/wj_ui/wj_") + category->tile + "_ui" + std::to_string(number) + ".png";
}

void DressUpListView::onAddList(DRESSUP_LIST type) {
    // Built from the tray word, not the tile word: the dress locks are
    // "icon_dressup_girl_lianyiqun". The clear choice below is added without a lock name.
    std::string lockName = std::string("icon_dressup_girl_") + getCategoryName(type);
    std::vector<ListIconView*> items;
    // Tagged with their numbers (the clear choice 0), so that a script can find each choice.
    addListIcon<DressUpListIconView>(items, this, "clear.png", 1.0f, 0, type)->setTag(0);
    // Choices count from 1 because 0 marks the clear choice; hair gives 16 tiles, 17 entries in
    // all.
    for (int n = 1; n <= getCount(type); ++n)
        addListIcon<DressUpListIconView>(items, this, getTilePicture(type, n), 1.0f, n, type, lockName)
            ->setTag(n);
    onShowDropList(&items, LIST_DIRECTION_VERTICAL);
}
