/*
 * Draws the level map and turns a tap on a level or its step into a change of scene. The chosen
 * level is kept in MapManager, not here: the flag and the hint read it there, and a tap writes it
 * there. A press is taken on an open level, and its release shuts the view to further presses,
 * stores the level, moves the flag and changes the scene after a short delay.
 */
#include "state/map/MapView.h"

#include "app/effects/EffectManager.h"
#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "services/crosspromo/KQAppDiTuView.h"
#include "state/map/MapManager.h"

using namespace engine;

namespace {
// Level and step nodes share their names, so the tag has to match too. A null parent gives null,
// which lets callers pass a view that did not load.
Node* firstChild(Node* parent, const std::string& name, int tag) {
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren())
        if (child->getName() == name && child->getTag() == tag) return child;
    return nullptr;
}
}  // namespace

void MapView::onRun() {
    if (Node* background =
            ReaderManager::getNodeFromStudio("guanka_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui = ReaderManager::getActionNodeFromStudio("guanka.csb", ALIGN_CENTER, SCALE_SMALL, true, 680,
                                                          1024)) {
        setUINode(ui);
        addChild(ui);
    }
    addCurrentMap();
    if (Node* ui = getUINode()) {
        if (KQAppDiTuView* badge = KQAppDiTuView::create()) {
            badge->setPosition(345, 96);
            ui->addChild(badge);
        }
    }
}

void MapView::addCurrentMap() {
    Node* ui = getUINode();
    Node* level = firstChild(ui, "level", MapManager::getInstance()->getCurrentMap());
    if (!level) return;
    Node* flag = ui->getChildByName("flag");
    if (!flag) return;
    flag->setPosition(level->getPosition());
    EffectManager::getInstance()->playToFlatToInit(flag, 1, 1);
}

HintAction MapView::getNextAction() {
    if (getIsClose()) return {};
    MapManager* maps = MapManager::getInstance();
    int levels = int(maps->getLevels().size());
    // With six levels, level 2 gives 2 % 6 + 1 = 3 and level 6 gives 1 again. The test for an
    // empty list also keeps the remainder from dividing by zero.
    int next = maps->getChosen() && levels > 0 ? maps->getCurrentMap() % levels + 1 : maps->getCurrentMap();
    return HintAction::tap(firstChild(getUINode(), "level", next));
}

bool MapView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    if (getIsClose()) return false;
    Node* ui = getUINode();
    if (!ui) return false;
    const auto& children = ui->getChildren();
    // Backwards, so that where nodes overlap the later child gets the press.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node* child = *it;
        if (child->getName() != "step" && child->getName() != "level") continue;
        if (!getIsClickNode(child, touch->getLocation())) continue;
        // A closed level is passed over rather than ending the search, so another node under the
        // finger can still take the press.
        if (!MapManager::getInstance()->getMap(child->getTag()).open) continue;
        setClickNode(child);
        return true;
    }
    return false;
}

void MapView::onTouchEnded(Touch* touch, Event*) {
    Node* clicked = getReleasedClickNode(touch);
    if (!clicked) return;
    // Set before the delayed change of scene, so that a second tap in those 0.3 seconds starts
    // nothing.
    setIsClose(true);
    onSeleteScene(clicked);
}

void MapView::onSeleteScene(Node* node) {
    int level = node->getTag();
    MapManager::getInstance()->setCurrentMap(level);
    addCurrentMap();
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
    if (node->getName() == "level") {
        if (Node* step = firstChild(getUINode(), "step", level))
            EffectManager::getInstance()->playToFlatToInit(step, 1, 1);
    }
    int scene = MapManager::sceneForLevel(level);
    if (scene == 0) return;
    node->runAction(Sequence::create({DelayTime::create(0.3), CallFunc::create([scene] {
                                          ScreenManager::getInstance()->changeScene(scene, true);
                                      })}));
}
