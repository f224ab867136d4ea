/*
 * Builds the show stage and lets the player arrange it. onRun loads the stage before filling it,
 * because the look nodes are searched for in its tree. A touch picks one node in onTouchBegan, and
 * the move and end handlers act on that node until the end handler clears it.
 */
#include "styling/ShowView.h"

#include <cmath>
#include <string>

#include "app/effects/EffectManager.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "state/DataManager.h"
#include "styling/PrintScreenView.h"
#include "styling/ToyPicture.h"

using namespace engine;

void ShowView::onRun() {
    if (Node* background = ReaderManager::getNodeFromStudio("6_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* stage =
            ReaderManager::getActionNodeFromStudio("6.csb", ALIGN_CENTER, SCALE_SMALL, true, 680, 1024)) {
        setUINode(stage);
        addChild(stage);
    }
    EffectManager::getInstance()->playShake(getStageNode("xiangji"));

    int doll = DataManager::getInstance()->getSelectDoll();
    for (int n = 1; n <= 4; ++n)
        if (Node* place = getLookNode("girl", "wawa" + std::to_string(n))) {
            // A toy number outside 1 to 4 hides all four places.
            place->setVisible(n == doll);
            if (n == doll) addToyPicture(this, place);
        }
    addGirlLook();
    SoundManager::getInstance()->onPlayEffect("hecai.mp3");
}

Node* ShowView::getStageNode(const char* name) const {
    Node* stage = getUINode();
    return stage ? stage->findDescendantByName(name) : nullptr;
}

bool ShowView::isFigure(Node* node) const {
    return node && (node == getStageNode("girl") || node == getStageNode("baby"));
}

bool ShowView::onTouchBegan(Touch* touch, Event*) {
    touchStart = touchLast = touch->getLocation();
    setClickNode(nullptr);
    // The first hit wins, so where the nodes overlap "girl" is taken before "baby", and the camera
    // comes last.
    for (const char* name : {"girl", "baby", "xiangji"}) {
        Node* node = getStageNode(name);
        if (node && getIsClickNode(node, touchStart)) {
            setClickNode(node);
            return true;
        }
    }
    return false;
}

void ShowView::onTouchMoved(Touch* touch, Event*) {
    Node* figure = getClickNode();
    if (!isFigure(figure) || !figure->getParent()) return;
    Node* parent = figure->getParent();
    Vec2 location = touch->getLocation();
    // Both points are converted before subtracting, which gives the step in the parent's units:
    // under a parent scaled to 0.5, a finger move of 10 shifts the figure by 20.
    Vec2 step = parent->convertToNodeSpace(location) - parent->convertToNodeSpace(touchLast);
    figure->setPosition(figure->getPosition() + step);
    touchLast = location;
}

void ShowView::onTouchEnded(Touch* touch, Event*) {
    Node* node = getClickNode();
    Node* released = getReleasedClickNode(touch);
    setClickNode(nullptr);
    if (!node) return;
    if (isFigure(node)) {
        Vec2 moved = touch->getLocation() - touchStart;
        // Fractions are cut off, so 10.9 still counts as a tap. Only the end point matters: a drag
        // that comes back to its start also turns the figure.
        if (std::abs(int(moved.x)) <= kTapDistance && std::abs(int(moved.y)) <= kTapDistance)
            node->setScaleX(-node->getScaleX());
        return;
    }
    // Sliding off the camera before letting go cancels the press.
    if (released != node) return;
    PrintScreenView::open();
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
}
