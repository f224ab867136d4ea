/*
 * Loads the category tray and turns a tap into a category, which it hands to the parent dress-up
 * screen; that screen then does the zoom and fills the strip.
 */
#include "styling/DressUpToolView.h"

#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "styling/DressUpListView.h"
#include "styling/DressUpView.h"

using namespace engine;

void DressUpToolView::onRun() {
    if (Node* ui =
            ReaderManager::getNodeFromStudio("5_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

void DressUpToolView::onToolClick(Touch*) {
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    Node* tool = getClickNode();
    onInitTool();
    onToolClickShake();
    auto* screen = dynamic_cast<DressUpView*>(getParent());
    if (!tool || !screen) return;
    // An unknown button name gives category 0 and stops here, after the sound and shake have
    // played.
    if (DRESSUP_LIST type = DressUpListView::getCategory(tool->getName())) screen->onAddList(type);
}
