/*
 * Shows the girl with her chosen toy and current look, then greets the player. Closing the
 * greeting runs onStart, which adds the category tray and the choice strip; after that onAddList
 * serves a category by zooming the girl and refilling the strip.
 */
#include "styling/DressUpView.h"

#include <string>
#include "app/layers/ButtonLayer.h"
#include "app/views/FreeSpots.h"

#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "state/DataManager.h"
#include "styling/ToyPicture.h"

using namespace engine;

void DressUpView::onRun() {
    if (Node* background = ReaderManager::getNodeFromStudio("5_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui =
            ReaderManager::getActionNodeFromStudio("5.csb", ALIGN_CENTER, SCALE_SMALL, true, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    int doll = DataManager::getInstance()->getSelectDoll();
    // Hides every toy place before the chosen one is shown, so the order of these two steps
    // matters.
    for (int kind = 1; kind <= 4; ++kind)
        if (Node* place = getLookNode("girl", "wawa" + std::to_string(kind))) place->setVisible(false);
    if (Node* place = getLookNode("girl", "wawa" + std::to_string(doll))) {
        place->setVisible(true);
        addToyPicture(this, place);
    }
    addGirlLook();
    runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([this] {
                                    addSUINode(DressUpDialogView::create(), ADD_UI_SCALE);
                                })}));
}

// Both views are kept in fields because onAddList reaches the strip through listView; called
// earlier, it would just zoom.
void DressUpView::onStart() {
    DressUpToolView* tray = DressUpToolView::create();
    DressUpListView* strip = DressUpListView::create();
    toolView = tray;
    listView = strip;
    addChild(tray);
    // Before it is added, which takes its place as its shown one: the list on the right keeps between the
    // tray and the bar's corner buttons.
    if (Node* ui = strip->getUINode())
        keepClear(ui, ui->findDescendantByName("bg"), ButtonLayer::getInstance()->getHudBoxes(),
                  {trayBox(tray, "tool_bg")}, 1, 12);
    addChild(strip);
    // Hidden at first, since no category has been picked yet.
    strip->setVisible(false);
}

void DressUpView::onFangDa(bool in) {
    Node* ui = getUINode();
    Node* girl = ui ? ui->findDescendantByName("girl") : nullptr;
    if (!girl) return;
    // Categories can be tapped faster than the 0.2 s zoom runs; stopping the old one keeps two
    // zooms from fighting over scale and position.
    girl->stopAllActions();
    Vec2 to = in ? Vec2{352.64f, 730} : Vec2{352.64f, 782.1f};
    girl->runAction(Spawn::create({ScaleTo::create(0.2, in ? 1.3f : 1.0f), MoveTo::create(0.2, to)}));
}

void DressUpView::onAddList(DRESSUP_LIST type) {
    // Hair, earrings and necklace zoom in to scale 1.3; dress and shoes go back to scale 1, so
    // moving from earrings to shoes zooms out.
    onFangDa(type == DRESSUP_TOUFA || type == DRESSUP_ERHUAN || type == DRESSUP_XIANGLIAN);
    if (DressUpListView* strip = listView.get()) strip->onAddList(type);
}

void DressUpDialogView::onClosed(BaseView* screen) {
    if (auto* dressUp = dynamic_cast<DressUpView*>(screen)) dressUp->onStart();
}
