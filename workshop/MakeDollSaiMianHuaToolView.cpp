#include "workshop/MakeDollSaiMianHuaToolView.h"

#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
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
    if (DataManager::getInstance()->getSelectDoll() == 3) return;
    Node* tools = findInTree("tool1");
    if (!tools) return;
    int k = 0;
    for (Node* tool : tools->getChildren()) {
        tool->setScale(0);
        tool->runAction(Sequence::create({DelayTime::create(0.2 + 0.3 * k), CallFunc::create([] {
                                              SoundManager::getInstance()->onPlayEffect("doudou.mp3");
                                          }),
                                          EaseBackOut::create(ScaleTo::create(0.5, 1))}));
        ++k;
    }
}

void MakeDollSaiMianHuaToolView::onToolClick(Touch*) {
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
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
