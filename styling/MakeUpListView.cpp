#include "styling/MakeUpListView.h"

#include <vector>

#include "app/views/ReaderManager.h"
#include "styling/MakeUpListIconView.h"

using namespace engine;

namespace {

constexpr int kColours = 12;

// The pictures' and the locks' word of a kind with colours, else "".
std::string kindWord(MAKEUP_LIST kind) {
    if (kind == MAKEUP_LIST_YANJING) return "yanjing";
    const MakeUpKind* painted = findMakeUpKind(kind);
    return painted ? painted->name : "";
}

}  // namespace

void MakeUpListView::onRun() {
    if (Node* ui =
            ReaderManager::getNodeFromStudio("list1.csb", ALIGN_RIGHT_BOTTOM, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

std::string MakeUpListView::getIconPicture(MAKEUP_LIST kind, int number) {
    std::string word = kind == MAKEUP_LIST_YANJING ? "tongkong" : kindWord(kind);
    if (word.empty()) return "";
    return "wj_4/wj_ui/" + word + "_ui" + std::to_string(number) + ".png";
}

void MakeUpListView::onAddList(MAKEUP_LIST kind) {
    if (kind == listKind) return;
    listKind = kind;
    std::string word = kindWord(kind);
    // A kind without colours builds no entry at all: a lone clear entry would belong to nobody.
    if (word.empty()) {
        onListVisible(false);
        return;
    }
    std::vector<ListIconView*> items;
    addListIcon<MakeUpListIconView>(items, this, "clear.png", 1.0f, 0, kind);
    // Tagged with their numbers, so that a script can find each colour.
    for (int n = 1; n <= kColours; ++n)
        addListIcon<MakeUpListIconView>(items, this, getIconPicture(kind, n), 1.0f, n, kind,
                                        "icon_makeup_" + word)
            ->setTag(n);
    addIconView(&items, LIST_DIRECTION_VERTICAL);
    onListVisible(true);
    onRunEndSlideStart();
}
