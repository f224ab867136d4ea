/*
 * Builds a modal exit dialog and routes its taps. onTouchBegan claims every touch and remembers
 * the button or app slot under it; onTouchEnded takes that node, clears it and chooses the action
 * by the node's name, or by its parent's name for an app slot.
 */
#include "services/crosspromo/KQAppTuiChuView.h"

#include "app/effects/EffectManager.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/Director.h"
#include "engine/ui/Sprite.h"
#include "services/KQAppManager.h"

using namespace engine;

void KQAppTuiChuView::onRun() {
    addGrayLayer();
    Node* ui = addUINode("kqad/kqad_shuping/kqad_tuichu.csb", ALIGN_CENTER, SCALE_SMALL);
    if (!ui) return;
    if (Node* box = ui->getChildByName("tuichu")) {
        setWordsPicture(box, "kqad/kqad_shuping/tuichu/kuang");
        // The button has the same name as the panel that holds it, so it has to be looked up from
        // the panel, not from the layout root.
        setWordsPicture(box->getChildByName("tuichu"), "kqad/kqad_shuping/tuichu/tuichu");
        setWordsPicture(box->getChildByName("gengguo"), "kqad/kqad_shuping/tuichu/tuijian");
    }
    if (Node* box = panel()) addApp(box->getChildByName("app"), true, 0);
    addComeAction();
}

Node* KQAppTuiChuView::panel() const {
    return getUINode() ? getUINode()->getChildByName("tuichu") : nullptr;
}

bool KQAppTuiChuView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* box = panel();
    // Until the dialog has settled, touches are swallowed with no node remembered, so releasing
    // them does nothing.
    if (!isSettled() || !box) return true;
    Vec2 at = touch->getLocation();
    for (const char* name : {"tuichu", "gengguo", "close"}) {
        Node* button = box->getChildByName(name);
        if (getIsClickNode(button, at)) {
            setClickNode(button);
            return true;
        }
    }
    setClickNode(findSlotAt(box->getChildByName("app"), at));
    return true;
}

void KQAppTuiChuView::onTouchEnded(Touch*, Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    // Cleared before acting, so one press cannot trigger its action twice.
    setClickNode(nullptr);
    SoundManager::getInstance()->playClickToolDouDou();
    const std::string& name = clicked->getName();
    if (name == "close") {
        EffectManager::getInstance()->playToFlatToInit(clicked, 1, 1);
        addExitAction();
    } else if (name == "gengguo") {
        openAppView();
    } else if (name == "tuichu") {
        Director::getInstance()->end();
    } else if (clicked->getParent() && clicked->getParent()->getName() == "app") {
        // Slots are recognised by their parent, since their own names are not tested; the tag
        // tells the manager which app was tapped.
        KQAppManager::getInstance()->clickApp(clicked->getTag());
    }
}
