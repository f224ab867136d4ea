/*
 * Runs the cutting screen as a chain of steps, with onChangeStep as the one place where the step
 * changes. The fabric is dusted; then each part of the toy goes through chalk, scissors and
 * basket, and the chalk step comes round again with the next pieceNumber. When no part has that
 * number, the jigsaw follows, and then the Next button. The tray reports tool tips to onDuster,
 * onChalk and onScissors, while the screen's own touches carry pieces to the basket. Progress is
 * kept in the opacity of the nodes: dust at 0 is gone, a dot at 255 is joined.
 */
#include "workshop/MakeDollCaiQieView.h"

#include <string>

#include "app/effects/EffectManager.h"
#include "app/layers/ButtonLayer.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Animate.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "workshop/MakeDollCaiQieLanZiView.h"
#include "workshop/MakeDollCaiQieToolView.h"
#include "workshop/MakeDollDialogView.h"

using namespace engine;

namespace {

bool isDot(const Node* n) {
    return n->getName() == "dian";
}
bool isLine(const Node* n) {
    return n->getName() == "xian";
}

// Dots share one name and lines another, so a single one is found by name and tag together; null
// means there is no such number.
Node* childNamed(Node* parent, const char* name, int tag) {
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren())
        if (child->getName() == name && child->getTag() == tag) return child;
    return nullptr;
}

}  // namespace

void MakeDollCaiQieView::onRun() {
    if (Node* background = ReaderManager::getNodeFromStudio("1_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    std::string file = "1_" + std::to_string(DataManager::getInstance()->getSelectDoll()) + ".csb";
    if (Node* ui = ReaderManager::getActionNodeFromStudio(file, ALIGN_CENTER, SCALE_SMALL, true, 680, 1024)) {
        // Multiplies the scale the node already has, so the fit to the window made on loading is
        // kept.
        ui->setScale(ui->getScaleX() * 0.8f, ui->getScaleY() * 0.8f);
        setUINode(ui);
        addChild(ui);
    }
    if (Node* doll = getDollNode()) {
        for (Node* child : doll->getChildren())
            child->setVisible(child->getName() == "bu");
        if (Node* fabric = doll->getChildByName("bu"))
            if (Node* panel = fabric->getChildByName("jindu")) panel->setVisible(false);
    }
    ButtonLayer::getInstance()->setNextVisible(false);
    addSUINode(MakeDollDialogView::create(), ADD_UI_SCALE);
}

void MakeDollCaiQieView::onStart() {
    MakeDollCaiQieToolView* tray = MakeDollCaiQieToolView::create();
    MakeDollCaiQieLanZiView* basket = MakeDollCaiQieLanZiView::create();
    toolView = tray;
    lanZiView = basket;
    // The basket sits under the tray: a tool is always found before a basket piece.
    addChild(basket);
    addChild(tray);
    // Comes after both views are added: the step reaches the tray through toolView, and the tray
    // and basket find the screen through getParent().
    onChangeStep(CAIQIE_DUST);
}

// ---- nodes ----

Node* MakeDollCaiQieView::getDollNode() const {
    return getUINode() ? getUINode()->getChildByName("doll") : nullptr;
}

// The part being worked on, such as "bu1" for pieceNumber 1. Null means the number has passed the
// last part, which is how the chalk step knows that cutting is over. The plain "bu" beside the
// parts is the whole fabric.
Node* MakeDollCaiQieView::getDoll() const {
    Node* doll = getDollNode();
    return doll ? doll->getChildByName("bu" + std::to_string(pieceNumber)) : nullptr;
}

// The group of dots being traced; null once dianNumber has passed the last group, which the tray
// reads as a finished outline.
Node* MakeDollCaiQieView::getDian() const {
    Node* part = getDoll();
    Node* groups = part ? part->getChildByName("dian") : nullptr;
    return groups ? groups->getChildByName("dian" + std::to_string(dianNumber)) : nullptr;
}

Node* MakeDollCaiQieView::getPieces() const {
    Node* part = getDoll();
    return part ? part->getChildByName("bu") : nullptr;
}

Node* MakeDollCaiQieView::getDust() const {
    Node* doll = getDollNode();
    Node* fabric = doll ? doll->getChildByName("bu") : nullptr;
    return fabric ? fabric->getChildByName("zangwu") : nullptr;
}

int MakeDollCaiQieView::getDustLeft() const {
    Node* dust = getDust();
    return dust ? dust->getOpacity() : 0;
}

MakeDollCaiQieLanZiView* MakeDollCaiQieView::getLanZiView() const {
    return lanZiView.get();
}

// ---- steps ----

void MakeDollCaiQieView::onChangeStep(MAKEDOLL_CAIQIE_STEP next) {
    // The tray is told at the end, so that it also clears itself for steps without a tool.
    // CAIQIE_DONE and a chalk step with no part left return before that.
    step = next;
    Node* doll = getDollNode();
    switch (step) {
        case CAIQIE_DUST: {
            Node* fabric = doll ? doll->getChildByName("bu") : nullptr;
            if (Node* panel = fabric ? fabric->getChildByName("jindu") : nullptr) {
                panel->setVisible(true);
                if (auto* bar = dynamic_cast<ProgressBar*>(panel->getChildByName("pro"))) bar->setPercent(0);
                EffectManager::getInstance()->playBySmallToBig(panel);
            }
            break;
        }
        case CAIQIE_CHALK: {
            ++pieceNumber;
            Node* part = getDoll();
            if (!part) {
                // After the last basket step this second outlasts the basket's 0.5 s slide out, so
                // addLanZiPenAction finds the basket back at its resting place.
                runAction(Sequence::create(
                    {DelayTime::create(1), CallFunc::create([this] { onChangeStep(CAIQIE_JIGSAW); })}));
                return;
            }
            for (Node* child : doll->getChildren())
                child->setVisible(false);
            part->setVisible(true);
            if (Node* cut = part->getChildByName("bu2")) cut->setVisible(false);
            // At opacity 1 the pieces can hardly be seen; the basket step raises them to 255, the
            // value that marks a piece still to be put away.
            if (Node* pieces = getPieces())
                for (Node* piece : pieces->getChildren())
                    piece->setOpacity(1);
            dianNumber = 1;
            if (Node* groups = part->getChildByName("dian"))
                for (Node* group : groups->getChildren())
                    group->setVisible(false);
            onInitDian();
            break;
        }
        case CAIQIE_TRACED:
            addFenBiAction();
            break;
        case CAIQIE_CUTTING:
            addJianDaoAction();
            break;
        case CAIQIE_BASKET: {
            if (MakeDollCaiQieLanZiView* basket = getLanZiView()) basket->addLanZiAction();
            if (Node* part = getDoll()) {
                if (Node* fabric = part->getChildByName("bu1")) fabric->setVisible(false);
                if (Node* outline = part->getChildByName("dian")) outline->setVisible(false);
                if (Node* cut = part->getChildByName("bu2")) cut->setVisible(true);
            }
            if (Node* pieces = getPieces())
                for (Node* piece : pieces->getChildren())
                    piece->setOpacity(255);
            break;
        }
        case CAIQIE_JIGSAW: {
            if (MakeDollCaiQieLanZiView* basket = getLanZiView()) basket->addLanZiPenAction();
            if (doll)
                for (Node* child : doll->getChildren())
                    child->setVisible(child->getName() == "pintu");
            Node* board = doll ? doll->getChildByName("pintu") : nullptr;
            // Opacity 1 stands for an empty slot. The basket view sets a slot to 255 when its
            // piece arrives and tests for that value to end the jigsaw.
            if (Node* slots = board ? board->getChildByName("bu") : nullptr)
                for (Node* slot : slots->getChildren())
                    slot->setOpacity(1);
            break;
        }
        case CAIQIE_DONE:
            ButtonLayer::getInstance()->setNextVisible(true);
            return;
        default:
            break;
    }
    if (MakeDollCaiQieToolView* tray = toolView.get()) tray->onChangeStep(step);
}

void MakeDollCaiQieView::onInitDian() {
    Node* group = getDian();
    if (!group) return;
    group->setVisible(true);
    for (Node* child : group->getChildren()) {
        if (isDot(child)) {
            child->setOpacity(100);
            // The pulse stays between 100 and 200 and so never reaches 255, the value that marks a
            // joined dot. Only dot 1 shows at first; joinDot reveals the others in turn.
            child->runAction(RepeatForever::create(
                Sequence::create({FadeTo::create(0.5, 200), FadeTo::create(0.5, 100)})));
            child->setVisible(child->getTag() == 1);
        } else if (isLine(child)) {
            child->setVisible(false);
        }
    }
}

void MakeDollCaiQieView::addFenBiAction() {
    if (Node* part = getDoll()) EffectManager::getInstance()->addDressUpPar(part->getChildByName("bu1"));
    runAction(Sequence::create(
        {DelayTime::create(1), CallFunc::create([this] { onChangeStep(CAIQIE_SCISSORS); })}));
}

void MakeDollCaiQieView::addJianDaoAction() {
    Node* ui = getUINode();
    Node* part = getDoll();
    Node* groups = part ? part->getChildByName("dian") : nullptr;
    if (!ui || !groups) return;
    SoundManager::getInstance()->onPlayLoopEffect("jiandao.mp3");
    const std::string open = "wj_1/wj_shiyong/shiyong/jiandaoshiyong1.png",
                      closed = "wj_1/wj_shiyong/shiyong/jiandaoshiyong2.png";
    Sprite* scissors = Sprite::create(open);
    // An empty sprite stands in for a missing picture, so that the path still runs and its end
    // still moves the screen on.
    if (!scissors) scissors = Sprite::create();
    scissors->setAnchorPoint({0, 1});
    ui->addChild(scissors);
    if (Animate* snipping = Animate::create({open, closed}, 0.2f))
        scissors->runAction(RepeatForever::create(snipping));
    if (ParticleSystem* threads = ParticleSystem::create("wj_1/particle_jiandao.plist")) {
        threads->setPosition(0, scissors->getContentSize().height);
        scissors->addChild(threads);
    }

    // Builds the path from the dots in the order of the node tree, not by tag, so they have to be
    // listed there in cutting order. Dot 1 of a group is a jump, the others are half-second moves:
    // two groups of 4 dots give 2 jumps and 6 moves, 3 s in all.
    std::vector<FiniteTimeAction*> path;
    for (Node* group : groups->getChildren())
        for (Node* dot : group->getChildren()) {
            if (!isDot(dot)) continue;
            // The scissors are a child of the UI node, so each dot is taken from its group's
            // coordinates into that node's.
            Vec2 at = ui->convertToNodeSpace(group->convertToWorldSpace(dot->getPosition()));
            path.push_back(dot->getTag() == 1 ? static_cast<FiniteTimeAction*>(Place::create(at))
                                              : MoveTo::create(0.5, at));
        }
    // The looping sound has to be stopped here, as nothing else ends it. The scissors remove
    // themselves last, because the sequence runs on them.
    path.push_back(CallFunc::create([this] {
        SoundManager::getInstance()->onStopLoopEffect("jiandao.mp3");
        onChangeStep(CAIQIE_BASKET);
    }));
    path.push_back(RemoveSelf::create());
    scissors->runAction(Sequence::create(path));
}

// ---- tools ----

void MakeDollCaiQieView::onDuster(Vec2 tip) {
    Node* dust = getDust();
    if (step != CAIQIE_DUST || !dust || dust->getOpacity() == 0 || !getIsClickNode(dust, tip)) return;
    // Each move over the dust takes 2 off. From 255, 127 moves lead to 1 and the 128th sets 0, so
    // the value never drops below zero. The sparkle plays once, since dust at 0 is turned away
    // above.
    if (dust->getOpacity() > 2) {
        dust->setOpacity(dust->getOpacity() - 2);
    } else {
        dust->setOpacity(0);
        EffectManager::getInstance()->addDressUpPar(dust);
    }
    Node* panel = dust->getParent()->getChildByName("jindu");
    if (auto* bar = dynamic_cast<ProgressBar*>(panel ? panel->getChildByName("pro") : nullptr))
        bar->setPercent(100 - dust->getOpacity() / 255.0f * 100);
    onPlayEffect("shua.mp3", 10);
}

void MakeDollCaiQieView::onChalk(Vec2 tip) {
    Node* group = getDian();
    if (step != CAIQIE_CHALK || !group) return;
    // A copy: joining the group's last dot moves on to the next group.
    std::vector<RefPtr<Node>> dots;
    for (Node* child : group->getChildren())
        if (isDot(child)) dots.emplace_back(child);
    // getDian() is asked again for each dot, because joinDot may have moved on to the next group.
    // One move can join several dots within reach.
    for (const auto& dot : dots)
        if (getDian() == group && dot->getOpacity() != 255 && getIsClickNodeRect(dot.get(), tip, 100))
            joinDot(group, dot.get());
}

void MakeDollCaiQieView::joinDot(Node* group, Node* dot) {
    SoundManager::getInstance()->onPlayEffect("wj_1/liandian.mp3");
    if (auto* sprite = dynamic_cast<Sprite*>(dot)) sprite->setTexture("wj_1/wj_shiyong/shuzi/dian1.png");
    // The pulse must stop first, or its next fade would overwrite the 255 that marks the dot as
    // joined.
    dot->stopAllActions();
    dot->setOpacity(255);
    EffectManager::getInstance()->playToFlatToInit(dot, 1, 1);
    int tag = dot->getTag();
    if (Node* next = childNamed(group, "dian", tag + 1)) next->setVisible(true);
    if (Node* line = childNamed(group, "xian", tag - 1)) line->setVisible(true);

    for (Node* child : group->getChildren())
        if (isDot(child) && child->getOpacity() != 255) return;
    for (Node* child : group->getChildren())
        if (!isDot(child) && !isLine(child)) child->setVisible(false);
    // After the last group getDian() gives null and nothing more is shown. The step itself changes
    // only when the chalk is let go, in the tray's onToolDropEnded.
    ++dianNumber;
    if (getDian()) onInitDian();
}

bool MakeDollCaiQieView::onScissors(Vec2 tip) {
    Node* part = getDoll();
    Node* groups = part ? part->getChildByName("dian") : nullptr;
    if (step != CAIQIE_SCISSORS || !groups) return false;
    for (Node* group : groups->getChildren())
        for (Node* child : group->getChildren())
            if (getIsClickNode(child, tip)) {
                // Touching one dot or line is enough to start the cut, which then runs by itself.
                // The true result tells the tray to put the dragged scissors away.
                onChangeStep(CAIQIE_CUTTING);
                return true;
            }
    return false;
}

// ---- the idle hand ----

HintAction MakeDollCaiQieView::getNextAction() {
    MakeDollCaiQieToolView* tray = toolView.get();
    Node* tool = tray ? tray->getStepTool(step) : nullptr;
    // Picks the lowest tag among the dots that show and are not yet joined, so the hand points at
    // the next one in order.
    auto firstDot = [](Node* group) -> Node* {
        Node* found = nullptr;
        if (group)
            for (Node* child : group->getChildren())
                if (isDot(child) && child->isVisible() && child->getOpacity() != 255 &&
                    (!found || child->getTag() < found->getTag()))
                    found = child;
        return found;
    };
    switch (step) {
        case CAIQIE_DUST:
            return getDustLeft() > 0 ? HintAction::rub(tool, getDust()) : HintAction{};
        case CAIQIE_CHALK:
            return HintAction::drag(tool, firstDot(getDian()));
        case CAIQIE_SCISSORS: {
            Node* part = getDoll();
            Node* groups = part ? part->getChildByName("dian") : nullptr;
            Node* first = groups && !groups->getChildren().empty() ? groups->getChildren().front() : nullptr;
            return HintAction::drag(tool, childNamed(first, "dian", 1));
        }
        case CAIQIE_BASKET: {
            MakeDollCaiQieLanZiView* basket = getLanZiView();
            if (Node* pieces = getPieces())
                for (Node* piece : pieces->getChildren())
                    if (piece->getOpacity() == 255 && basket)
                        return HintAction::drag(piece, basket->getLanZi());
            return {};
        }
        case CAIQIE_JIGSAW: {
            MakeDollCaiQieLanZiView* basket = getLanZiView();
            Node* area = basket ? basket->getLooseArea() : nullptr;
            Node* doll = getDollNode();
            Node* board = doll ? doll->getChildByName("pintu") : nullptr;
            Node* slots = board ? board->getChildByName("bu") : nullptr;
            // A piece at opacity 0 is already on the board and is passed over; the first one left
            // is led to the slot with its tag.
            if (area && slots)
                for (Node* piece : area->getChildren())
                    if (piece->isVisible() && piece->getOpacity() != 0)
                        if (Node* slot = childNamed(slots, "cao", piece->getTag()))
                            return HintAction::drag(piece, slot);
            return {};
        }
        default:
            return {};
    }
}

// ---- the basket step: the screen's own touches ----

bool MakeDollCaiQieView::onTouchBegan(Touch* touch, Event*) {
    Node* pieces = getPieces();
    // Only the basket step starts a drag here, and only when none is running. The touch is
    // accepted in the other cases too.
    if (step == CAIQIE_BASKET && pieces && !getDropingView())
        for (Node* piece : pieces->getChildren())
            if (getIsClickNode(piece, touch->getLocation())) {
                setDropNode(piece);
                onDropBegin(touch, "", false, 0, 1.2f, false);
                break;
            }
    return true;
}

void MakeDollCaiQieView::onTouchMoved(Touch* touch, Event*) {
    Node* copy = getDropingView();
    if (!copy || !copy->isVisible()) return;
    Vec2 tip = getDropTip(touch, -0.3f, 0.3f);
    MakeDollCaiQieLanZiView* basket = getLanZiView();
    Node* piece = getDropNode();
    // Anywhere the basket is drawn takes the piece: its handle, its opening, its woven front.
    if (basket && piece && getIsDrawnNode(basket->getLanZi(), tip)) {
        // The hidden copy stops further moves from adding the piece twice. Opacity 0 marks it as
        // put away, and the basket keeps its tag for the jigsaw.
        copy->setVisible(false);
        piece->setOpacity(0);
        basket->addBu(copy, piece->getTag());
    }
    onDropMove(touch);
}

void MakeDollCaiQieView::onTouchEnded(Touch* touch, Event*) {
    if (!getDropNode()) return;
    // A piece still at 255 lies outside the basket and holds the step open. This has to be read
    // before the chalk step raises pieceNumber, since getPieces() would then look at the next
    // part.
    bool allIn = true;
    if (Node* pieces = getPieces())
        for (Node* piece : pieces->getChildren())
            allIn = allIn && piece->getOpacity() != 255;
    onDropEnd(touch);
    if (!allIn) return;
    if (MakeDollCaiQieLanZiView* basket = getLanZiView()) basket->removeLanZiAction();
    onChangeStep(CAIQIE_CHALK);
}
