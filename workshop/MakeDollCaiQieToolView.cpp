/*
 * Offers the one tool that belongs to the current step and turns its drag into calls on the
 * screen. The screen announces a step through onChangeStep, which slides the tool in; a drag then
 * passes the tool's working tip to onDuster, onChalk or onScissors. For duster and chalk, the end
 * of the drag decides whether the step is finished. A used-up tool is left at opacity 0 until its
 * step comes round again.
 */
#include "workshop/MakeDollCaiQieToolView.h"

#include "app/effects/EffectManager.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {

// The tool each step drags, or "" for none.
const char* toolOfStep(MAKEDOLL_CAIQIE_STEP step) {
    switch (step) {
        case CAIQIE_DUST:
            return "danzi";
        case CAIQIE_CHALK:
            return "fenbi";
        case CAIQIE_SCISSORS:
            return "jiandao";
        default:
            return "";
    }
}

// The particles become a child of the dragged copy, so they follow the finger; `at` is in the
// copy's own coordinates.
void attachParticles(Node* copy, const char* file, Vec2 at) {
    if (ParticleSystem* particles = ParticleSystem::create(file)) {
        particles->setPosition(at);
        copy->addChild(particles);
    }
}

}  // namespace

void MakeDollCaiQieToolView::onRun() {
    if (Node* ui =
            ReaderManager::getNodeFromStudio("1_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FULL_X, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    if (Node* tools = getTools())
        for (Node* tool : tools->getChildren())
            tool->setVisible(false);
}

Node* MakeDollCaiQieToolView::getTools() const {
    Node* container = getToolNode();
    return container ? container->getChildByName("tool1") : nullptr;
}

MakeDollCaiQieView* MakeDollCaiQieToolView::getScreen() const {
    return dynamic_cast<MakeDollCaiQieView*>(getParent());
}

void MakeDollCaiQieToolView::onChangeStep(MAKEDOLL_CAIQIE_STEP step) {
    Node* tools = getTools();
    if (!tools) return;
    for (Node* tool : tools->getChildren())
        tool->setVisible(false);
    Node* tool = tools->getChildByName(toolOfStep(step));
    if (!tool) return;
    // Chalk and scissors come back for each part of the toy, so an earlier shake may still be
    // running, and the opacity may be 0 from the last use.
    tool->stopAllActions();
    tool->setVisible(true);
    tool->setOpacity(255);
    SoundManager::getInstance()->onPlayEffect("daojuchuxian.mp3");
    // The slide starts half the 680 design width to the right: a home at x = 400 starts from x =
    // 740.
    Vec2 home = tool->getPosition();
    tool->setPosition(home.x + 340, home.y);
    tool->runAction(
        Sequence::create({EaseBackOut::create(MoveTo::create(0.5, home)),
                          CallFunc::create([tool] { EffectManager::getInstance()->playShake(tool); })}));
}

Node* MakeDollCaiQieToolView::getStepTool(MAKEDOLL_CAIQIE_STEP step) const {
    Node* tools = getTools();
    Node* tool = tools ? tools->getChildByName(toolOfStep(step)) : nullptr;
    // A tool at opacity 0 is used up, so the idle hand is not sent to it.
    return tool && tool->isVisible() && tool->getOpacity() == 255 ? tool : nullptr;
}

bool MakeDollCaiQieToolView::onToolDropBegan(Touch* touch) {
    Node* tool = getClickNode();
    MakeDollCaiQieView* screen = getScreen();
    if (!tool || !screen || tool->getName() != toolOfStep(screen->getStep())) return false;
    bool chalk = tool->getName() == "fenbi";
    setDropNode(tool);
    if (!onDropBegin(touch, "", false, 0, chalk ? 1.0f : 1.2f, false)) return false;
    Node* copy = getDropingView();
    Size size = copy->getContentSize();
    if (tool->getName() == "danzi") {
        attachParticles(copy, "wj_1/particle_huichen.plist", {0.43f * size.width, 0.68f * size.height});
    } else if (chalk) {
        // With the chalk held by its middle, its upper left corner is the drawing point, and the
        // particles are placed at that corner.
        copy->setAnchorPoint({0.5f, 0.5f});
        attachParticles(copy, "wj_1/particle_huabi.plist", {0, size.height});
    }
    return true;
}

// The tip offsets are shares of the copy's size, added to the point where it hangs from the
// finger. From the usual (0.8, 0.2), the duster's (-0.4, 0.5) leads to (0.4, 0.7), close to its
// dust particles, and the scissors' (-0.8, 0.8) to the upper left corner (0, 1).
void MakeDollCaiQieToolView::onToolDropMoved(Touch* touch) {
    Node* copy = getDropingView();
    Node* tool = getDropNode();
    MakeDollCaiQieView* screen = getScreen();
    if (!copy || !copy->isVisible() || !tool || !screen) return;
    // Each tool works with its own end: the duster's head, the chalk's point, the scissors' blades.
    Vec2 tip = tool->getName() == "danzi"   ? getDropTip(touch, -0.4f, 0.5f)
               : tool->getName() == "fenbi" ? getDropTip(touch, -0.5f, 0.5f)
                                            : getDropTip(touch, -0.8f, 0.8f);
    if (tool->getName() == "danzi") {
        screen->onDuster(tip);
    } else if (tool->getName() == "fenbi") {
        screen->onChalk(tip);
    } else if (screen->onScissors(tip)) {
        // The hidden copy makes later moves of this drag return early, so the cut starts once.
        copy->setVisible(false);
        tool->setOpacity(0);
    }
    onDropMove(touch);
}

void MakeDollCaiQieToolView::onToolDropEnded(Touch* touch) {
    Node* tool = getDropNode();
    MakeDollCaiQieView* screen = getScreen();
    // A used-up tool stays in the tray, transparent, while the screen moves on.
    bool dusted = false, traced = false;
    // Both results are read before onDropEnd and acted on after it, so the drag is closed before
    // the next step changes the tray. getDian() is null once the last group of dots has been
    // joined.
    if (tool && screen) {
        dusted = tool->getName() == "danzi" && screen->getStep() == CAIQIE_DUST && screen->getDustLeft() == 0;
        traced = tool->getName() == "fenbi" && screen->getStep() == CAIQIE_CHALK && !screen->getDian();
        if (dusted || traced) tool->setOpacity(0);
    }
    onDropEnd(touch);
    if (dusted) screen->onChangeStep(CAIQIE_CHALK);
    if (traced) screen->onChangeStep(CAIQIE_TRACED);
}
