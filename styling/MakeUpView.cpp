#include "styling/MakeUpView.h"

#include "app/layers/ButtonLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/views/FreeSpots.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "styling/MakeUpDialogView.h"
#include "toolkit/ChoiceHint.h"

using namespace engine;

void MakeUpView::onRun() {
    if (Node* background = ReaderManager::getNodeFromStudio("4_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui = ReaderManager::getNodeFromStudio("4.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    addMakeUpYanJing(false);
    // Every visit starts from her own brows and no other make-up; the eye colour is kept.
    DataManager* data = DataManager::getInstance();
    data->setMeiMao(2);
    data->setYanXian(1);
    data->setJieMao(1);
    data->setYanYing(1);
    data->setSaiHong(1);
    data->setKouHong(1);
    runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([this] {
                                    addSUINode(MakeUpDialogView::create(), ADD_UI_SCALE);
                                })}));
}

void MakeUpView::onStart() {
    MakeUpToolView* tray = MakeUpToolView::create();
    MakeUpListView* list = MakeUpListView::create();
    toolView = tray;
    listView = list;
    addChild(tray);
    // Before it is added, which takes its place as its shown one: the list on the right keeps between the
    // tray and the bar's corner buttons.
    if (Node* ui = list->getUINode())
        keepClear(ui, ui->findDescendantByName("bg"), ButtonLayer::getInstance()->getHudBoxes(),
                  {trayBox(tray, "bg")}, 1, 12);
    addChild(list);
    list->setVisible(false);

    // The tray spans the window's width and is at least as tall as the dressing table: from now on
    // the table would only be drawn under it.
    if (Node* table = getUINode() ? getUINode()->getChildByName("taizi") : nullptr) table->setVisible(false);
}

void MakeUpView::onAddList(MAKEUP_LIST kind) {
    shownList = kind;
    if (MakeUpListView* list = listView.get()) list->onAddList(kind);
}

HintAction MakeUpView::getNextAction() {
    MakeUpListView* list = listView.get();
    MakeUpToolView* tray = toolView.get();
    const MakeUpKind* kind = findMakeUpKind(shownList);
    if (!list || list->getChoices() == 0 || !kind || !tray) return getChoiceHint(tray, list);
    Node* brush = tray->getBrush(*kind);
    if (!brush || !ScreenManager::getInstance()->getScreenNodeVisible(brush)) return {};
    return HintAction::rub(brush, getFaceLayer(kind->name));
}

Node* MakeUpView::getFace() const {
    return getUINode() ? getUINode()->getChildByName("face") : nullptr;
}

Sprite* MakeUpView::getFaceLayer(const std::string& name) const {
    Node* face = getFace();
    return face ? dynamic_cast<Sprite*>(face->getChildByName(name)) : nullptr;
}
