/*
 * Runs the bath's tools one step at a time. onChaneStep hides the tools and slides in the one
 * belonging to the step, and a drag is accepted for that tool alone. Each move hands the tool's
 * tip to onWork, which changes nodes of the BateView that is this view's parent. Progress is
 * stored there, in the opacity of foam, drops and hair and in the bar's percent, or on the dragged
 * copy. At release isStepDone reads it back, and the screen is asked for the next step.
 */
#include "styling/BateToolView.h"

#include <cstdlib>
#include <functional>

#include "app/effects/EffectManager.h"
#include "app/effects/HeadManager.h"
#include "app/layers/EffectLayer.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Sprite.h"
#include "toolkit/DrawManager.h"

using namespace engine;

namespace {

// Both face tools paint on this one canvas, and onExit clears it by the same name. The tools
// differ in the picture they pass as the target.
constexpr const char* kFoamCanvas = "wj_3/wj_shiyong/ximiannai_paopao1.png";
constexpr const char* kFoamTarget = "wj_3/wj_shiyong/ximiannai_paopao2.png";

// How a tool's drag looks and where it works, as fractions of the dragged picture from the finger.
struct BateTool {
    const char* name;
    const char* image;  // "" drags the tool's own picture
    float tipX, tipY;
    const char* loop;  // the sound that plays while it is dragged, or ""
};

// Rows are found by name, so their order is free, but a name must match both the node under
// "tool1" and the one getStepTool returns. For a picture 100 by 100, the tip of "pentou1" lies 67
// left of the finger and 58 above it.
constexpr BateTool kTools[] = {
    {"wawa", "", -0.3f, 0.3f, ""},
    {"pentou1", "wj_3/wj_shiyong/huasa1.png", -0.67f, 0.58f, "pentou.mp3"},
    {"xifaye", "wj_3/wj_shiyong/xiaoshou.png", -0.3f, 0.3f, ""},
    {"fadai", "", -0.3f, 0.3f, ""},
    {"ximiannai", "wj_3/wj_shiyong/xiaoshou.png", -0.3f, 0.3f, ""},
    {"pentou2", "wj_3/wj_shiyong/huasa2.png", -0.67f, 0.58f, "pentou.mp3"},
    {"mianqiu", "", -0.3f, 0.3f, "lizilingling.mp3"},
    {"muyulu", "wj_3/wj_shiyong/xiaoshou.png", -0.3f, 0.3f, ""},
    {"pentou3", "wj_3/wj_shiyong/huasa2.png", -0.67f, 0.58f, "pentou.mp3"},
    {"maojin", "wj_3/wj_shiyong/maojin.png", -0.3f, 0.3f, ""},
    {"chuifengji", "wj_3/wj_shiyong/chuifengji.png", -0.7f, 0.43f, "chuifengji.mp3"},
};

// Null for a name outside the table; callers test for it before they use the tip or the sound.
const BateTool* bathTool(const std::string& name) {
    for (const BateTool& tool : kTools)
        if (name == tool.name) return &tool;
    return nullptr;
}

bool isShower(const std::string& name) {
    return name == "pentou1" || name == "pentou2" || name == "pentou3";
}

void addParticle(Node* parent, const char* file, Vec2 at, int z, float rotation) {
    if (ParticleSystem* particles = ParticleSystem::create(file)) {
        particles->setPosition(at);
        particles->setRotation(rotation);
        parent->addChild(particles, z);
    }
}

// Needed because the bubbles go on the effect layer, outside the foam's own parent, so its local
// position would not serve.
Vec2 worldCentre(Node* node) {
    Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// Whether every child passes; a group without children counts as done.
bool allChildren(Node* group, const std::function<bool(Node*)>& test) {
    if (!group) return true;
    // One failing child settles the answer, so a step stays open until its last blob or drop
    // passes.
    for (Node* child : group->getChildren())
        if (!test(child)) return false;
    return true;
}

}  // namespace

void BateToolView::onRun() {
    if (Node* ui =
            ReaderManager::getNodeFromStudio("3_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FULL_X, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

void BateToolView::onExit() {
    // The face-wash paint starts clean on the next visit.
    DrawManager::getInstance()->onClearDrawImage(kFoamCanvas);
    ToolView::onExit();
}

// Looked up anew at each call; null if the container, its "tool1" group or the tool itself is
// absent.
Node* BateToolView::getTool(const std::string& name) const {
    Node* container = getToolNode();
    Node* tools = container ? container->getChildByName("tool1") : nullptr;
    return tools ? tools->getChildByName(name) : nullptr;
}

BateView* BateToolView::getScreen() const {
    // Null unless this view is a direct child of a BateView. The drag methods test for that, as
    // they can do nothing without the screen.
    return dynamic_cast<BateView*>(getParent());
}

const char* BateToolView::getStepTool(BATE_STEP step) {
    switch (step) {
        case BATE_WAWA:
            return "wawa";
        // These two steps share one tool, so its name alone does not tell what it should do:
        // onWork and isStepDone look at the step as well.
        case BATE_SHIFA:
        case BATE_CHONGFA:
            return "pentou1";
        case BATE_XIFAYE:
            return "xifaye";
        case BATE_FADAI:
            return "fadai";
        case BATE_XIMIANNAI:
            return "ximiannai";
        case BATE_CHONGLIAN:
            return "pentou2";
        case BATE_MIANQIU:
            return "mianqiu";
        case BATE_MUYULU:
            return "muyulu";
        case BATE_CHONGWAWA:
            return "pentou3";
        case BATE_MAOJIN:
            return "maojin";
        case BATE_CHUIFENGJI:
            return "chuifengji";
        default:
            return "";
    }
}

void BateToolView::onChaneStep(BATE_STEP step) {
    Node* container = getToolNode();
    // The old tool has to go before the new one comes; a step whose tool is not found leaves none
    // showing.
    if (Node* tools = container ? container->getChildByName("tool1") : nullptr)
        for (Node* tool : tools->getChildren()) {
            tool->setVisible(false);
            tool->setOpacity(0);
        }
    BateView* screen = getScreen();
    // For drying, the toy is raised above its siblings and grows to 1.2. This stands before the
    // search for the tool, so it happens even if that finds nothing.
    if (step == BATE_CHUIFENGJI && screen)
        if (Node* toy = screen->getWaWa()) {
            toy->setLocalZOrder(100);
            toy->runAction(EaseBackOut::create(ScaleTo::create(0.2, 1.2f)));
        }
    Node* tool = getTool(getStepTool(step));
    if (!tool) return;
    SoundManager::getInstance()->onPlayEffect("daojuchuxian.mp3");
    // "pentou1" is shown for two steps, so movement or tilt left from its earlier showing is
    // cleared before it slides in.
    tool->stopAllActions();
    tool->setRotation(0);
    tool->setVisible(true);
    tool->setOpacity(255);
    Vec2 home = tool->getPosition();
    // Starts at the mirrored x, as a tool at home on x = 200 enters from x = -200. The home
    // position is read first because it is where the move ends.
    tool->setPosition(-home.x, home.y);
    tool->runAction(
        Sequence::create({EaseBackOut::create(MoveTo::create(0.5, home)),
                          CallFunc::create([tool] { EffectManager::getInstance()->playShake(tool); })}));
}

bool BateToolView::onToolDropBegan(Touch* touch) {
    Node* tool = getClickNode();
    BateView* screen = getScreen();
    // The tool under the finger must be the current step's own, so no step can be worked out of
    // turn.
    if (!tool || !screen || tool->getName() != getStepTool(screen->getStep())) return false;
    const BateTool* kind = bathTool(tool->getName());
    if (!kind) return false;
    setDropNode(tool);
    // The copy is used unchecked below, so a drag that did not start has to leave here. Sound and
    // particles also wait for this, since it is the end of a drag that stops the loop.
    if (!onDropBegin(touch, kind->image, false, 0, 1.2f, false)) return false;
    Node* copy = getDropingView();
    Size size = copy->getContentSize();
    const std::string& name = tool->getName();
    if (*kind->loop) SoundManager::getInstance()->onPlayLoopEffect(kind->loop);
    if (name == "wawa") {
        HeadManager::getInstance()->addGuideHead(screen->getWaWa(), HEAD_MOVE_FROM_RIGHT_TOP);
    } else if (isShower(name)) {
        // The place is a fraction of the copy's size, in the copy's own coordinates: a copy 200 by
        // 100 sprays from (26, 78). As a child of the copy, the spray follows the drag.
        addParticle(copy, "pentou.plist", {0.13f * size.width, 0.78f * size.height}, 0, 0);
    } else if (name == "chuifengji") {
        screen->addJinDu();
        addParticle(copy, "chuifengji.plist", {0.13f * size.width, 0.64f * size.height}, -1, -130);
    } else if (name == "mianqiu") {
        addParticle(copy, "gelishuang.plist", {0.5f * size.width, 0.5f * size.height}, -1, 0);
    }
    // Opens the stroke that onToolDropEnded closes for the same two tools; the name lists in both
    // places must agree.
    if (name == "ximiannai" || name == "pentou2")
        DrawManager::getInstance()->onDrawBegan(touch->getLocation());
    return true;
}

void BateToolView::onToolDropMoved(Touch* touch) {
    Node* copy = getDropingView();
    Node* tool = getDropNode();
    BateView* screen = getScreen();
    // A hidden copy means the tool has already been handed over during this drag, so further moves
    // do no work.
    if (!copy || !copy->isVisible() || !tool || !screen) return;
    if (const BateTool* kind = bathTool(tool->getName()))
        onWork(screen, tool->getName(), getDropTip(touch, kind->tipX, kind->tipY));
    onDropMove(touch);
}

// Does the work of one move at the point `tip`, chosen by the tool's name. Gradual effects advance
// once per move event, not with time, so a finger held still makes no progress.
void BateToolView::onWork(BateView* screen, const std::string& name, Vec2 tip) {
    Node* copy = getDropingView();
    Node* tool = getDropNode();
    EffectManager* effects = EffectManager::getInstance();
    BATE_STEP step = screen->getStep();
    auto inside = [&](Node* node) { return node && getIsClickNode(node, tip); };
    auto near = [&](Node* node) { return node && getIsClickNodeRect(node, tip, 100); };

    // A hidden drop takes the water and drips for good: a copy of it runs down and fades, again and again.
    auto addDrips = [&](Node* group) {
        if (!group) return;
        for (Node* drop : group->getChildren()) {
            auto* picture = dynamic_cast<Sprite*>(drop);
            if (drop->getOpacity() >= 2 || !near(drop) || !picture) continue;
            // Opacity is the drop's state: below 2 it waits, at 255 it is wet. Raising it here
            // keeps the next move from hanging a second drip on the same drop.
            drop->setOpacity(255);
            Sprite* drip = Sprite::createWithTexture(picture->getTexture());
            Size size = drop->getContentSize();
            Vec2 start{size.width / 2, size.height / 2};
            drip->setPosition(start);
            drop->addChild(drip);
            // Each round falls 100 in a second while fading out, then jumps back to the start; the
            // fade of zero length makes the drip opaque again for the next fall.
            drip->runAction(RepeatForever::create(
                Sequence::create({Spawn::create({MoveBy::create(1, {0, -100}), FadeTo::create(1, 0)}),
                                  Place::create(start), FadeTo::create(0, 255)})));
        }
    };
    // Foam under the water slides off and waits unseen in its place.
    auto rinse = [&](Node* group, bool square) {
        if (!group) return;
        for (Node* foam : group->getChildren()) {
            if (foam->getOpacity() != 255 || !(square ? near(foam) : inside(foam))) continue;
            // 254 marks foam that is sliding. Without it the next move would start a second slide
            // and take a position halfway down as home. As it is no longer 255, isStepDone already
            // counts the blob as rinsed.
            foam->setOpacity(254);
            foam->removeAllChildren();
            Vec2 home = foam->getPosition();
            foam->runAction(Sequence::create({MoveBy::create(0.5, {0, -100}), Place::create(home),
                                              CallFunc::create([foam] { foam->setOpacity(1); })}));
        }
    };
    // Rubbed foam grows in, one blob in three with bubbles.
    auto lather = [&](Node* group) {
        if (!group) return;
        for (Node* foam : group->getChildren()) {
            if (foam->getOpacity() >= 2 || !inside(foam)) continue;
            foam->setOpacity(255);
            foam->setScale(0);
            // The remainder plus one runs from 1 to 5, so blobs end at a scale between 0.7 and
            // 1.1.
            foam->runAction(ScaleTo::create(0.5, 0.6f + float(std::rand() % 5 + 1) / 10));
            SoundManager::getInstance()->onPlayEffect("doudou.mp3");
            if (std::rand() % 3 == 0)
                EffectLayer::getInstance()->addParticle("paopao.plist", worldCentre(foam));
        }
    };
    auto paintFace = [&](const char* target) {
        Node* face = screen->getXiZaoNode("face");
        auto* foam = face ? dynamic_cast<Sprite*>(face->getChildByName("ximiannai")) : nullptr;
        DrawManager::getInstance()->onDrawImage(foam, tip, kFoamCanvas, target, DRAW_COPY, 50, true);
        if (inside(face)) {
            // 254 looks the same as opaque but is the mark isStepDone checks for the face steps.
            // One touch of the face in a drag is therefore enough, however little has been
            // painted.
            copy->setOpacity(254);
            screen->onPlayEffect("shua.mp3", 10);
        }
    };

    if (name == "wawa") {
        // The toy goes in wherever the tub is drawn, its far rim, its front or the toy's place.
        Node* toy = screen->getWaWa();
        auto onTub = [&](Node* node) { return node && getIsDrawnNode(node, tip); };
        bool inTub = onTub(screen->getXiZaoNode("yugang_hou")) ||
                     onTub(screen->getXiZaoNode("yugang_qian")) || inside(toy);
        // The opacity test lets the toy in once. Hiding the copy then stops further moves, and
        // isStepDone takes the hidden copy as the sign of success.
        if (toy && inTub && toy->getOpacity() < 2) {
            HeadManager::getInstance()->removeGuideHead();
            copy->setVisible(false);
            tool->setOpacity(0);
            toy->setOpacity(255);
            effects->addDressUpPar(toy);
            effects->playToFlatToInit(toy, 1, 1);
        }
    } else if (name == "pentou1") {
        Node* dry = screen->getXiZaoNode("toufaqian");
        Node* dryBack = screen->getXiZaoNode("toufahou");
        Node* wet = screen->getXiZaoNode("shifaqian");
        Node* wetBack = screen->getXiZaoNode("shifahou");
        // Wetting belongs to the first of this tool's two steps; in BATE_CHONGFA the hair is left
        // alone and the foam is rinsed instead.
        if (step == BATE_SHIFA && inside(dry) && wet && wetBack) {
            if (wet->getOpacity() != 255) {
                // Worked out as an int and capped, because 253 + 5 = 258 would wrap to 2 in a
                // uint8_t. From 0 the wet hair needs 51 moves to reach 255, the exact value
                // isStepDone asks for.
                int next = wet->getOpacity() + 5;
                uint8_t opacity = next < 255 ? uint8_t(next) : 255;
                wet->setOpacity(opacity);
                wetBack->setOpacity(opacity);
                if (opacity == 255) effects->addDressUpPar(wet);
            }
            // The dry hair fades by the same 5 a move as the wet hair gains, front and back
            // together. The last 5 or less go straight to 0 so that the subtraction cannot wrap.
            if (dry->getOpacity() != 0 && dryBack) {
                uint8_t opacity = dry->getOpacity() > 5 ? uint8_t(dry->getOpacity() - 5) : 0;
                dry->setOpacity(opacity);
                dryBack->setOpacity(opacity);
            }
        }
        if (step == BATE_CHONGFA) rinse(screen->getXiZaoNode("xifashui_paopao"), false);
        // Outside the step tests, so drops appear in the wetting step and in the rinsing step
        // alike.
        addDrips(screen->getXiZaoNode("shuizhu"));
    } else if (name == "xifaye") {
        lather(screen->getXiZaoNode("xifashui_paopao"));
    } else if (name == "muyulu") {
        lather(screen->getWaWaPaoPao());
    } else if (name == "fadai") {
        Node* band = screen->getXiZaoNode("fadai");
        if (inside(band)) {
            // Besides ending the drag's look, this makes the branch run once per drag, since
            // onToolDropMoved returns for a hidden copy.
            copy->setVisible(false);
            band->setOpacity(255);
            effects->addDressUpPar(band);
            effects->playToFlatToInit(band, 1, 1);
            // With the band on, the drops and both layers of wet hair disappear together; hiding
            // the group takes its endlessly running drips out of sight as well.
            for (const char* wet : {"shuizhu", "shifaqian", "shifahou"})
                if (Node* node = screen->getXiZaoNode(wet)) node->setVisible(false);
        }
    } else if (name == "pentou3") {
        rinse(screen->getWaWaPaoPao(), true);
        // The drops wetted here are the ones "maojin" wipes off in its own step.
        addDrips(screen->getWaWaShuiZhu());
    } else if (name == "maojin") {
        if (Node* drops = screen->getWaWaShuiZhu())
            for (Node* drop : drops->getChildren())
                if (drop->getOpacity() == 255 && near(drop)) {
                    screen->onPlayEffect("shua.mp3", 10);
                    drop->setOpacity(1);
                }
    } else if (name == "chuifengji") {
        ProgressBar* pro = screen->getPro();
        // One percent for each move over the toy: a bar at 0 needs a hundred of them. The upper
        // test stops it at 100.
        if (pro && inside(screen->getWaWa()) && pro->getPercent() < 100)
            pro->setPercent(pro->getPercent() + 1);
    } else if (name == "ximiannai") {
        paintFace(kFoamTarget);
    } else if (name == "pentou2") {
        paintFace(kFoamCanvas);
    }
}

// Reads what onWork left behind and changes nothing. It needs the dragged copy for some steps, so
// it has to be called before onDropEnd.
bool BateToolView::isStepDone(BateView* screen, const std::string& name) const {
    Node* copy = getDropingView();
    auto is = [](uint8_t value) { return [value](Node* node) { return node->getOpacity() == value; }; };
    auto isNot = [](uint8_t value) { return [value](Node* node) { return node->getOpacity() != value; }; };
    // Foam waits at 1 and is set to 255 when rubbed, so anything above 1 has been lathered, even
    // if it is still growing.
    auto raised = [](Node* node) { return node->getOpacity() > 1; };
    Node* node = nullptr;
    switch (screen->getStep()) {
        case BATE_WAWA:
            return name == "wawa" && copy && !copy->isVisible();
        case BATE_SHIFA:
            node = screen->getXiZaoNode("shifaqian");
            return name == "pentou1" && node && is(255)(node);
        case BATE_XIFAYE:
            return name == "xifaye" && allChildren(screen->getXiZaoNode("xifashui_paopao"), raised);
        case BATE_CHONGFA:
            // Foam at 254, still sliding, counts as gone, so the step can end before the last blob
            // has finished moving.
            return name == "pentou1" && allChildren(screen->getXiZaoNode("xifashui_paopao"), isNot(255));
        case BATE_FADAI:
            node = screen->getXiZaoNode("fadai");
            return name == "fadai" && node && is(255)(node);
        case BATE_XIMIANNAI:
        case BATE_CHONGLIAN:
            // Both steps look for the mark paintFace sets on the copy. It belongs to this drag, so
            // a drag that misses the face must be repeated.
            return copy && copy->getOpacity() == 254;
        case BATE_MIANQIU:
            // onWork has no branch for this tool: letting go of it ends the step wherever it was
            // dragged.
            return name == "mianqiu";
        case BATE_MUYULU:
            return name == "muyulu" && allChildren(screen->getWaWaPaoPao(), raised);
        case BATE_CHONGWAWA:
            return name == "pentou3" && allChildren(screen->getWaWaPaoPao(), isNot(255));
        case BATE_MAOJIN:
            // Only drops at 255 are still wet. If the shower wetted none, the first drag of the
            // towel already completes the step.
            return name == "maojin" && allChildren(screen->getWaWaShuiZhu(), isNot(255));
        case BATE_CHUIFENGJI:
            return name == "chuifengji" && screen->getPro() && screen->getPro()->getPercent() >= 100;
        default:
            return false;
    }
}

void BateToolView::onToolDropEnded(Touch* touch) {
    Node* tool = getDropNode();
    BateView* screen = getScreen();
    bool done = false;
    if (tool && screen && getDropingView()) {
        const std::string& name = tool->getName();
        if (name == "wawa") HeadManager::getInstance()->removeGuideHead();
        if (name == "chuifengji") screen->removeJinDu();
        if (const BateTool* kind = bathTool(name))
            if (*kind->loop) SoundManager::getInstance()->onStopLoopEffect(kind->loop);
        if (name == "ximiannai" || name == "pentou2") DrawManager::getInstance()->onDrawEnd();
        // The answer is taken while the copy and its marks can still be read, before onDropEnd
        // below.
        done = isStepDone(screen, name);
    }
    BATE_STEP step = screen ? screen->getStep() : BATE_NONE;
    onDropEnd(touch);
    // An unfinished step keeps its tool, and what the nodes have gained so far stays for the next
    // drag.
    if (!done) return;
    // The hair band leads to the toy's wash; the face steps come one after another.
    static constexpr BATE_STEP kNext[] = {BATE_NONE,       BATE_NONE,   BATE_SHIFA,     BATE_XIFAYE,
                                          BATE_CHONGFA,    BATE_FADAI,  BATE_MUYULU,    BATE_CHONGLIAN,
                                          BATE_MIANQIU,    BATE_MUYULU, BATE_CHONGWAWA, BATE_MAOJIN,
                                          BATE_CHUIFENGJI, BATE_END,    BATE_END};
    // The step's number is the index into kNext, so a change to the order of BATE_STEP needs the
    // same change in the table. The range test keeps steps outside the bath from reading it.
    if (step >= BATE_WAWA && step < BATE_END) screen->onChaneStep(kNext[step]);
}
