#include "workshop/MakeDollSaiMianHuaListView.h"

#include <vector>

#include "app/views/ReaderManager.h"
#include "state/DataManager.h"
#include "workshop/MakeDollSaiMianHuaListIconView.h"

using namespace engine;

namespace {

constexpr int kChoices = 8;

const char* animalName(int doll) {
    switch (doll) {
        case 2:
            return "huli";
        case 3:
            return "lu";
        case 4:
            return "xiongmao";
        default:
            return "tuzi";
    }
}

const char* partName(SAIMIANHUADRESSUP_LIST type) {
    switch (type) {
        case SAIMIANHUADRESSUP_BIZI:
            return "bizi";
        case SAIMIANHUADRESSUP_ZUIBA:
            return "zuiba";
        default:
            return "yanjing";
    }
}

}  // namespace

void MakeDollSaiMianHuaListView::onRun() {
    if (Node* ui =
            ReaderManager::getNodeFromStudio("list2.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

const char* MakeDollSaiMianHuaListView::getFaceNodeName(int doll, SAIMIANHUADRESSUP_LIST type) {
    return doll == 3 ? "yanbizui" : partName(type);
}

std::string MakeDollSaiMianHuaListView::getFacePicture(int doll, SAIMIANHUADRESSUP_LIST type, int number,
                                                       bool worn) {
    std::string animal = animalName(doll), n = std::to_string(number);
    if (doll == 3) return (worn ? "wj_2/wj_lu/lu_yanbizui" : "wj_2/ui/lu_yanbizui") + n + ".png";
    std::string part = partName(type);
    if (worn) return "wj_2/wj_" + animal + "/wj_" + part + n + ".png";
    return "wj_2/ui/" + animal + "_" + part + n + ".png";
}

void MakeDollSaiMianHuaListView::onAddList(SAIMIANHUADRESSUP_LIST type) {
    int doll = DataManager::getInstance()->getSelectDoll();
    std::string lockName = std::string("icon_dressup_doll_") + partName(type);
    std::vector<ListIconView*> items;
    addListIcon<MakeDollSaiMianHuaListIconView>(items, this, "clear.png", 1.0f, 0, type);
    // Tagged with their numbers, so that a script can find each choice.
    for (int n = 1; n <= kChoices; ++n)
        addListIcon<MakeDollSaiMianHuaListIconView>(items, this, getFacePicture(doll, type, n, false), 1.0f,
                                                    n, type, lockName)
            ->setTag(n);
    setIsDroped(true);
    if (items.size() > 1) {
        addIconView(&items, LIST_DIRECTION_HORIZONTAL);
        onListVisible(true);
        onRunEndSlideStart();
    } else {
        onListVisible(false);
    }
}
