/*
 * Loads the category tray for the chosen animal and passes a tapped button's category to the
 * choice strip. The strip is held weakly, so a tap after it has gone, or before setListView, still
 * clicks and shakes but fills nothing.
 */
#include "workshop/DollDressUpToolView.h"

#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "state/DataManager.h"

using namespace engine;

void DollDressUpToolView::onRun() {
    const char* file = DataManager::getInstance()->getSelectDoll() == 3 ? "2_ui_2.csb" : "2_ui_1.csb";
    if (Node* ui = ReaderManager::getNodeFromStudio(file, ALIGN_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

void DollDressUpToolView::onEnter() {
    ToolView::onEnter();
    addToolsPopIn("tool1");
}

void DollDressUpToolView::onToolClick(Touch*) {
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    Node* tool = getClickNode();
    onInitTool();
    onToolClickShake();
    DollDressUpListView* list = listView.get();
    if (!tool || !list) return;
    // A button whose name is no category gives 0 and leaves the strip as it is.
    if (DOLLDRESSUP_LIST type = DollDressUpListView::getCategory(tool->getName())) list->onAddList(type);
}
