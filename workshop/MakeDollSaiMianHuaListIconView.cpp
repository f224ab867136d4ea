/*
 * Turns a tap on a face tile into a stored part number and a visible part on the doll. The tile's
 * style says which face part it is, and its number picks the picture; an unknown style changes
 * nothing.
 */
#include "workshop/MakeDollSaiMianHuaListIconView.h"

#include "app/effects/EffectManager.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "workshop/MakeDollSaiMianHuaListView.h"
#include "workshop/MakeDollSaiMianHuaView.h"

using namespace engine;

void MakeDollSaiMianHuaListIconView::onClick() {
    DataManager* data = DataManager::getInstance();
    // The empty choice wears the first picture.
    int number = getIconNum() > 0 ? getIconNum() : 1;
    auto type = SAIMIANHUADRESSUP_LIST(getIconStyle());
    switch (type) {
        case SAIMIANHUADRESSUP_YANJING:
            data->setDollDressYanJing(number);
            break;
        case SAIMIANHUADRESSUP_BIZI:
            data->setDollDressBiZi(number);
            break;
        case SAIMIANHUADRESSUP_ZUIBA:
            data->setDollDressZuiBa(number);
            break;
        default:
            return;
    }
    ListView* list = getListView();
    // The screen is reached through the strip's parent, so the strip must be a direct child of the
    // stuffing screen, as addFaceChoice makes it. Otherwise the number is stored but the doll
    // stays as it was.
    auto* screen = list ? dynamic_cast<MakeDollSaiMianHuaView*>(list->getParent()) : nullptr;
    int doll = data->getSelectDoll();
    Node* part = screen ? screen->getDollPart(MakeDollSaiMianHuaListView::getFaceNodeName(doll, type).c_str())
                        : nullptr;
    if (!part) return;
    part->setVisible(true);
    if (auto* picture = dynamic_cast<Sprite*>(part))
        picture->setTexture(MakeDollSaiMianHuaListView::getFacePicture(doll, type, number, true));
    EffectManager::getInstance()->addDressUpPar(part);
}
