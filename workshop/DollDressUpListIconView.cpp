/*
 * Turns a tap on a strip tile into a stored choice and a redrawn toy. The tile's style selects the
 * category, its number goes to DataManager, and the screen's matching addDoll method is called
 * after that. The redraw call carries just a flag for a real choice, not the number, so the number
 * has to be stored first.
 */
#include "workshop/DollDressUpListIconView.h"

#include "state/DataManager.h"
#include "workshop/DollDressUpListView.h"
#include "workshop/DollDressUpView.h"

void DollDressUpListIconView::onClick() {
    ListView* list = getListView();
    // The strip must be a direct child of the dress-up screen; under another parent the tap does
    // nothing.
    auto* screen = list ? dynamic_cast<DollDressUpView*>(list->getParent()) : nullptr;
    if (!screen) return;
    DataManager* data = DataManager::getInstance();
    int number = getIconNum();
    bool chosen = number >= 1;
    // The empty choice: no pattern, clothes or decoration; the first colour, eyes, nose and mouth.
    auto value = [&](int empty) { return chosen ? number : empty; };
    // Tile 0 of the colours stores 1, tile 0 of the patterns stores 0, and tile 5 stores 5 in
    // both.
    switch (DOLLDRESSUP_LIST(getIconStyle())) {
        case DOLLDRESSUP_YANSE:
            data->setDollDressYanSe(value(1));
            screen->addDollYanSe(chosen);
            break;
        case DOLLDRESSUP_HUAWEN:
            data->setDollDressHuaWen(value(0));
            screen->addDollHuaWen(chosen);
            break;
        case DOLLDRESSUP_YANJING:
            data->setDollDressYanJing(value(1));
            screen->addDollYanJing(chosen);
            break;
        case DOLLDRESSUP_BIZI:
            data->setDollDressBiZi(value(1));
            screen->addDollBiZi(chosen);
            break;
        case DOLLDRESSUP_ZUIBA:
            data->setDollDressZuiBa(value(1));
            screen->addDollZuiBa(chosen);
            break;
        case DOLLDRESSUP_ZHUANGSHI:
            data->setDollDressZhuangShi(value(0));
            screen->addDollZhuangShi(chosen);
            break;
        case DOLLDRESSUP_YIFU:
            data->setDollDressYiFu(value(0));
            screen->addDollYiFu(chosen);
            break;
    }
}
