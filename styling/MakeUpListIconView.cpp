#include "styling/MakeUpListIconView.h"

#include <string>

#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "styling/MakeUpView.h"
#include "toolkit/DrawManager.h"

using namespace engine;

void MakeUpListIconView::onClick() {
    ListView* list = getListView();
    auto* screen = list ? dynamic_cast<MakeUpView*>(list->getParent()) : nullptr;
    if (!screen) return;
    DataManager* data = DataManager::getInstance();
    int number = getIconNum();
    auto style = MAKEUP_LIST(getIconStyle());
    if (style == MAKEUP_LIST_YANJING) {
        data->setDressYanJing(number >= 1 ? number : 1);
        screen->addMakeUpYanJing(number >= 1);
        return;
    }
    const MakeUpKind* kind = findMakeUpKind(style);
    if (!kind) return;
    MakeUpToolView* tray = screen->getToolView();
    if (number >= 1) {
        // Only later strokes take the new colour; what is painted stays.
        (data->*kind->setValue)(number);
        if (tray) tray->onForeverJumpTool(kind->name, true);
    } else {
        (data->*kind->setValue)(1);
        if (Sprite* layer = screen->getFaceLayer(kind->name)) layer->setTexture(kind->clearPicture);
        DrawManager* draw = DrawManager::getInstance();
        draw->onClearDrawImage(kind->clearPicture);
        // Brows and lipstick paint on their twelfth picture: wiping only the first would bring the
        // cleared paint back with the next stroke.
        if (std::string(kind->canvas) != kind->clearPicture) draw->onClearDrawImage(kind->canvas);
    }
    if (tray) tray->addTou(*kind);
}
