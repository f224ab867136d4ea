/*
 * Turns a tap on a strip tile into a change of the girl's look. The tile's style is the category
 * and its number the choice; the number goes into DataManager first, then the screen redraws that
 * layer.
 */
#include "styling/DressUpListIconView.h"

#include "state/DataManager.h"
#include "styling/DressUpListView.h"
#include "styling/DressUpView.h"

void DressUpListIconView::onClick() {
    ListView* list = getListView();
    // Without a dress-up screen as the strip's parent nothing is stored either, so data and
    // picture stay in step.
    auto* screen = list ? dynamic_cast<DressUpView*>(list->getParent()) : nullptr;
    if (!screen) return;
    DataManager* data = DataManager::getInstance();
    auto type = DRESSUP_LIST(getIconStyle());
    // Numbers start at 1; a tile with 0 is the clear choice.
    bool chosen = getIconNum() >= 1;
    int value = chosen ? getIconNum() : DressUpListView::getClearValue(type);
    switch (type) {
        case DRESSUP_TOUFA:
            data->setDressTouFa(value);
            screen->addTouFa(chosen);
            break;
        case DRESSUP_LIANYIQUN:
            data->setDressLianYiQun(value);
            screen->addLianYiQun(chosen);
            break;
        case DRESSUP_XIEZI:
            data->setDressXieZi(value);
            screen->addXieZi(chosen);
            break;
        case DRESSUP_ERHUAN:
            data->setDressErHuan(value);
            screen->addErHuan(chosen);
            break;
        case DRESSUP_XIANGLIAN:
            data->setDressXiangLian(value);
            screen->addXiangLian(chosen);
            break;
    }
}
