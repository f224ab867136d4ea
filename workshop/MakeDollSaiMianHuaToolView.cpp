/*
 * Passes a tap on a face tool to the choice strip as the matching part type. The strip is held
 * weakly and must be set through setListView before a tap can fill it.
 */
#include "workshop/MakeDollSaiMianHuaToolView.h"

#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "state/DataManager.h"
#include "workshop/MakeDollSaiMianHuaListView.h"

using namespace engine;

void MakeDollSaiMianHuaToolView::onRun() {
    if (Node* ui = ReaderManager::getNodeFromStudio("1_saimianhua_ui.csb", ALIGN_RIGHT_CENTER, SCALE_SMALL,
                                                    680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

void MakeDollSaiMianHuaToolView::setListView(MakeDollSaiMianHuaListView* list) {
    listView = list;
}

void MakeDollSaiMianHuaToolView::onEnter() {
    ToolView::onEnter();
    // Animal 3 skips the pop-in because addFaceChoice hides its tray and fills the strip directly.
    if (DataManager::getInstance()->getSelectDoll() == 3) return;
    addToolsPopIn("tool1");
}

void MakeDollSaiMianHuaToolView::onToolClick(Touch*) {
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    // The tapped tool is fetched before onInitTool runs, so the choice below doesn't depend on
    // what that call resets.
    Node* tool = getClickNode();
    onInitTool();
    onToolClickShake();
    MakeDollSaiMianHuaListView* list = listView.get();
    if (!tool || !list) return;
    if (tool->getName() == "yanjing")
        list->onAddList(SAIMIANHUADRESSUP_YANJING);
    else if (tool->getName() == "bizi")
        list->onAddList(SAIMIANHUADRESSUP_BIZI);
    else if (tool->getName() == "zuiba")
        list->onAddList(SAIMIANHUADRESSUP_ZUIBA);
}
