/*
 * Fills the dress-up strip with the tiles of one category for the chosen animal. A tray button's
 * name becomes a category through getCategory, and onAddList then builds the tiles, taking their
 * pictures from getTilePicture. The same category word serves for the button name, the lock name
 * and most picture names, so changing a word in getCategoryName affects all three.
 */
#include "workshop/DollDressUpListView.h"

#include <vector>

#include "app/views/ReaderManager.h"
#include "state/DataManager.h"
#include "styling/SaveFaceView.h"
#include "workshop/DollDressUpListIconView.h"

using namespace engine;

namespace {

constexpr int kChoices = 8;
// getCategory searches this list, so a category missing here cannot be reached from its tray
// button.
constexpr DOLLDRESSUP_LIST kCategories[] = {DOLLDRESSUP_YANSE, DOLLDRESSUP_HUAWEN, DOLLDRESSUP_YANJING,
                                            DOLLDRESSUP_BIZI,  DOLLDRESSUP_ZUIBA,  DOLLDRESSUP_ZHUANGSHI,
                                            DOLLDRESSUP_YIFU};

}  // namespace

void DollDressUpListView::onRun() {
    if (Node* ui =
            ReaderManager::getNodeFromStudio("list2.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

const char* DollDressUpListView::getCategoryName(DOLLDRESSUP_LIST type) {
    switch (type) {
        case DOLLDRESSUP_YANSE:
            return "yanse";
        case DOLLDRESSUP_HUAWEN:
            return "huawen";
        case DOLLDRESSUP_YANJING:
            return "yanjing";
        case DOLLDRESSUP_BIZI:
            return "bizi";
        case DOLLDRESSUP_ZUIBA:
            return "zuiba";
        case DOLLDRESSUP_ZHUANGSHI:
            return "zhuangshi";
        case DOLLDRESSUP_YIFU:
            return "yifu";
    }
    return "";
}

DOLLDRESSUP_LIST DollDressUpListView::getCategory(const std::string& toolName) {
    for (DOLLDRESSUP_LIST type : kCategories)
        if (toolName == getCategoryName(type)) return type;
    // Zero is not one of the enum's values; the tray tests for it to ignore buttons that name no
    // category.
    return DOLLDRESSUP_LIST(0);
}

std::string DollDressUpListView::getTilePicture(int doll, DOLLDRESSUP_LIST type, int number) {
    std::string animal = SaveFaceView::getDollAnimal(doll), n = std::to_string(number);
    bool face = type == DOLLDRESSUP_YANJING || type == DOLLDRESSUP_BIZI || type == DOLLDRESSUP_ZUIBA;
    // Animal 3 has one combined face picture, so eyes, nose and mouth share a file: number 2 gives
    // "wj_2/ui/lu_yanbizui2.png" for all three.
    if (face && doll == 3) return "wj_2/ui/lu_yanbizui" + n + ".png";
    // The decoration's pictures are the toy's "lingjie".
    std::string word = type == DOLLDRESSUP_ZHUANGSHI ? "lingjie" : getCategoryName(type);
    return "wj_2/ui/" + animal + "_" + word + n + ".png";
}

void DollDressUpListView::onAddList(DOLLDRESSUP_LIST type) {
    int doll = DataManager::getInstance()->getSelectDoll();
    // The lock name covers the whole category, for example "icon_dressup_doll_huawen"; it goes to
    // the numbered tiles, while the empty choice is added without one.
    std::string lockName = std::string("icon_dressup_doll_") + getCategoryName(type);
    std::vector<ListIconView*> items;
    // Tagged with their numbers (the empty choice 0), so that a script can find each choice.
    addListIcon<DollDressUpListIconView>(items, this, "clear.png", 1.0f, 0, type)->setTag(0);
    for (int n = 1; n <= kChoices; ++n)
        addListIcon<DollDressUpListIconView>(items, this, getTilePicture(doll, type, n), 1.0f, n, type,
                                             lockName)
            ->setTag(n);
    onShowDropList(&items, LIST_DIRECTION_HORIZONTAL);
}
