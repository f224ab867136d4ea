/*
 * Fills the strip with the tiles for one face part of the selected animal and maps each part to
 * its node and picture names. The tray, the screen and the tiles share this mapping, so a tile and
 * the part it puts on the doll stay matched.
 */
#include "workshop/MakeDollSaiMianHuaListView.h"

#include <vector>

#include "app/views/ReaderManager.h"
#include "state/DataManager.h"
#include "styling/SaveFaceView.h"
#include "workshop/DollDressUpListView.h"
#include "workshop/MakeDollSaiMianHuaListIconView.h"

using namespace engine;

namespace {

constexpr int kChoices = 8;

// These strings go into node names, picture names and lock names, so they must match the
// resources. Eyes are the fallback.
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

std::string MakeDollSaiMianHuaListView::getFaceNodeName(int doll, SAIMIANHUADRESSUP_LIST type) {
    return SaveFaceView::getDollFaceNode(partName(type), doll);
}

std::string MakeDollSaiMianHuaListView::getFacePicture(int doll, SAIMIANHUADRESSUP_LIST type, int number,
                                                       bool worn) {
    // For a nose, part is "bizi": worn asks for the doll's own picture, otherwise the category
    // found from "bizi" gives the strip tile.
    std::string part = partName(type);
    if (worn) return SaveFaceView::getDollPicture(part, doll, number);
    return DollDressUpListView::getTilePicture(doll, DollDressUpListView::getCategory(part), number);
}

void MakeDollSaiMianHuaListView::onAddList(SAIMIANHUADRESSUP_LIST type) {
    int doll = DataManager::getInstance()->getSelectDoll();
    std::string lockName = std::string("icon_dressup_doll_") + partName(type);
    std::vector<ListIconView*> items;
    // The empty choice has number 0 and, unlike the numbered tiles, is given no lock name.
    addListIcon<MakeDollSaiMianHuaListIconView>(items, this, "clear.png", 1.0f, 0, type);
    // Tagged with their numbers, so that a script can find each choice.
    for (int n = 1; n <= kChoices; ++n)
        addListIcon<MakeDollSaiMianHuaListIconView>(items, this, getFacePicture(doll, type, n, false), 1.0f,
                                                    n, type, lockName)
            ->setTag(n);
    onShowDropList(&items, LIST_DIRECTION_HORIZONTAL);
}
