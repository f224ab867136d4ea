/*
 * Builds the bath, keeps the current step and says which tool should be used where. Closing the
 * greeting card runs onStart, which makes the tray and enters the first step; from then on
 * onChaneStep is the way from one step to the next and passes each change to the tray. What has
 * been done within a step is not counted anywhere: it is read back from the opacity of the nodes
 * under "xizao", which onRun therefore has to reset first.
 */
#include "styling/BateView.h"

#include "app/layers/ButtonLayer.h"
#include "app/screens/StepEndView.h"
#include "app/views/FreeSpots.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "state/DataManager.h"
#include "styling/BateToolView.h"
#include "styling/ToyPicture.h"

using namespace engine;

namespace {

// Sets the direct children and leaves the group's own opacity alone, because getNextAction later
// tests each blob or drop by itself. A missing group is skipped.
void setChildrenOpacity(Node* group, uint8_t opacity) {
    if (!group) return;
    for (Node* child : group->getChildren())
        child->setOpacity(opacity);
}

}  // namespace

void BateView::onRun() {
    if (Node* background =
            ReaderManager::getNodeFromStudio("3_1_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui = ReaderManager::getNodeFromStudio("3_1.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    if (Node* bar = getJinDu()) bar->setVisible(false);
    // All four places are hidden first, so that the chosen one, shown just below, is the one left
    // visible.
    for (int kind = 1; kind <= 4; ++kind)
        if (Node* place = getXiZaoNode("wawa" + std::to_string(kind))) place->setVisible(false);
    if (Node* place = getWaWa()) {
        addToyPicture(this, place);
        place->setVisible(true);
        // Visible but at opacity 1, the "not there yet" state: the place can be found and aimed at
        // before the toy is in the water.
        place->setOpacity(1);
    }
    for (const char* name : {"shifaqian", "shifahou", "fadai"})
        if (Node* node = getXiZaoNode(name)) node->setOpacity(1);
    setChildrenOpacity(getXiZaoNode("shuizhu"), 1);
    setChildrenOpacity(getXiZaoNode("xifashui_paopao"), 1);
    // Foam and drops are reset for all four kinds, not just the chosen toy's, so this loop does
    // not depend on the selection.
    for (int kind = 1; kind <= 4; ++kind) {
        setChildrenOpacity(getXiZaoNode("wawa_paopao" + std::to_string(kind)), 1);
        setChildrenOpacity(getXiZaoNode("wawa_shuizhu" + std::to_string(kind)), 1);
    }
    ButtonLayer::getInstance()->setNextVisible(false);
    onEye();
    if (ProgressBar* pro = getPro()) pro->setPercent(0);
    // The tray does not exist until this card is closed, so getToolView gives null and
    // getNextAction gives an empty hint until then.
    runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([this] {
                                    addSUINode(BateDialogView::create(), ADD_UI_SCALE);
                                })}));
}

Node* BateView::getXiZaoNode(const std::string& name) const {
    Node* ui = getUINode();
    Node* bath = ui ? ui->getChildByName("xizao") : nullptr;
    return bath ? bath->getChildByName(name) : nullptr;
}

// The name is built from the stored selection at each call: with doll 3 chosen this is "wawa3",
// and the foam and drops below use the same number.
Node* BateView::getWaWa() const {
    return getXiZaoNode("wawa" + std::to_string(DataManager::getInstance()->getSelectDoll()));
}

Node* BateView::getWaWaPaoPao() const {
    return getXiZaoNode("wawa_paopao" + std::to_string(DataManager::getInstance()->getSelectDoll()));
}

Node* BateView::getWaWaShuiZhu() const {
    return getXiZaoNode("wawa_shuizhu" + std::to_string(DataManager::getInstance()->getSelectDoll()));
}

BateToolView* BateView::getToolView() const {
    return toolView.get();
}

Node* BateView::getJinDu() const {
    return getUINode() ? getUINode()->getChildByName("jindu") : nullptr;
}

ProgressBar* BateView::getPro() const {
    Node* bar = getJinDu();
    return bar ? dynamic_cast<ProgressBar*>(bar->getChildByName("pro")) : nullptr;
}

// Runs a single time per call: the lids are hidden at once, show at 1.8 s and are hidden again at
// 1.9 s.
void BateView::onEye() {
    Node* face = getXiZaoNode("face");
    Node* lids = face ? face->getChildByName("yanpi") : nullptr;
    if (!lids) return;
    lids->setVisible(false);
    lids->runAction(
        Sequence::create({DelayTime::create(1.8), Show::create(), DelayTime::create(0.1), Hide::create()}));
}

// The tray must be stored in toolView before the first step is entered, since onChaneStep reaches
// it through that field. The step is still BATE_NONE here, so BATE_WAWA counts as a change and is
// not ignored.
void BateView::onStart() {
    BateToolView* tray = BateToolView::create();
    toolView = tray;
    addChild(tray);
    // The tub stands above the tray on every window.
    if (Node* ui = getUINode())
        keepClear(ui, ui->getChildByName("xizao"), {}, {trayBox(tray, "bg")}, 0.5f, 12);
    if (Node* tool = tray->getTool("wawa")) addToyPicture(this, tool);
    onChaneStep(BATE_WAWA);
}

// The new step is stored before the tray hears of it, so getStep already answers with it while the
// tray reacts. BATE_END is passed on to the tray too, after the end view has been added.
void BateView::onChaneStep(BATE_STEP next) {
    if (next == step) return;
    step = next;
    if (step == BATE_END) {
        ButtonLayer::getInstance()->setNextVisible(true);
        addChild(StepEndView::create());
    }
    // The zoom set here lasts through steps 8 and 9, which do not touch it, until step 10 takes it
    // back.
    if (step == BATE_XIMIANNAI) onFangDa(true);
    if (step == BATE_MUYULU) onFangDa(false);
    if (BateToolView* tray = toolView.get()) tray->onChaneStep(step);
}

// Both targets are absolute, so repeating a call does not add up: in is scale 1.3 at (340, 600),
// out is scale 1 at (340, 708), each reached in half a second with move and scale together.
void BateView::onFangDa(bool in) {
    Node* ui = getUINode();
    Node* bath = ui ? ui->getChildByName("xizao") : nullptr;
    if (!bath) return;
    bath->runAction(Spawn::create(
        {MoveTo::create(0.5, in ? Vec2{340, 600} : Vec2{340, 708}), ScaleTo::create(0.5, in ? 1.3f : 1.0f)}));
}

void BateView::addJinDu() {
    Node* bar = getJinDu();
    if (!bar) return;
    // A shrink still running from removeJinDu would end in Hide and make the bar vanish again
    // after it popped up.
    bar->stopAllActions();
    bar->setVisible(true);
    bar->setScale(0);
    bar->runAction(EaseBackOut::create(ScaleTo::create(0.5, 1)));
}

void BateView::removeJinDu() {
    Node* bar = getJinDu();
    if (!bar) return;
    // Stops a pop-up still under way, so that two scalings do not pull at the bar together; Hide
    // comes last so the shrinking can be seen.
    bar->stopAllActions();
    bar->runAction(Sequence::create({EaseBackIn::create(ScaleTo::create(0.5, 0)), Hide::create()}));
}

HintAction BateView::getNextAction() {
    BateToolView* tray = toolView.get();
    Node* tool = tray ? tray->getTool(BateToolView::getStepTool(step)) : nullptr;
    // No hint unless the step's tool is on show at full opacity; a step without a tool ends here
    // as well.
    if (!tool || !tool->isVisible() || tool->getOpacity() != 255) return {};
    // The first element of a group that is still to do.
    auto pending = [](Node* group, auto test) -> Node* {
        if (group)
            for (Node* child : group->getChildren())
                if (test(child->getOpacity())) return child;
        return nullptr;
    };
    // The two tests sort the states: raising foam looks for a blob still at 1, rinsing or
    // towelling for one at 255. With blobs at 254, 255 and 1, rinsing picks the second, as the
    // first is already sliding off. When none is left, pending gives null.
    auto absent = [](uint8_t opacity) { return opacity < 2; };
    auto there = [](uint8_t opacity) { return opacity == 255; };
    switch (step) {
        case BATE_WAWA:
            return HintAction::drag(tool, getWaWa());
        case BATE_SHIFA:
            return HintAction::rub(tool, getXiZaoNode("toufaqian"));
        case BATE_XIFAYE:
            return HintAction::rub(tool, pending(getXiZaoNode("xifashui_paopao"), absent));
        case BATE_CHONGFA:
            return HintAction::rub(tool, pending(getXiZaoNode("xifashui_paopao"), there));
        case BATE_FADAI:
            return HintAction::drag(tool, getXiZaoNode("fadai"));
        case BATE_XIMIANNAI:
        case BATE_CHONGLIAN:
        case BATE_MIANQIU:
            return HintAction::rub(tool, getXiZaoNode("face"));
        case BATE_MUYULU:
            return HintAction::rub(tool, pending(getWaWaPaoPao(), absent));
        case BATE_CHONGWAWA:
            return HintAction::rub(tool, pending(getWaWaPaoPao(), there));
        case BATE_MAOJIN:
            return HintAction::rub(tool, pending(getWaWaShuiZhu(), there));
        case BATE_CHUIFENGJI:
            return HintAction::rub(tool, getWaWa());
        default:
            return {};
    }
}

void BateDialogView::onClosed(BaseView* screen) {
    if (auto* bath = dynamic_cast<BateView*>(screen)) bath->onStart();
}
