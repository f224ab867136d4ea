/*
 * Runs a drag on a DropView and moves plates on and off the screen. The functions keep no state of
 * their own: beginDrag sets the view's drop node, and tipOn and deliver then work on that node and
 * its floating copy, so beginDrag has to come first. Because deliver makes the item transparent
 * but leaves it in the tree, noneOpaque can tell from opacity alone when a group of pieces is used
 * up.
 */
#include "workshop/CottonDrop.h"

#include <cstdlib>

#include "app/sound/SoundManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace cotton {

void beginDrag(DropView* view, Touch* touch, Node* item) {
    view->setDropNode(item);
    view->onDropBegin(touch, "", false, 0, 1.2f, false);
}

bool tipOn(const DropView* view, Touch* touch, Node* target, float fx, float fy) {
    Node* copy = view->getDropingView();
    return copy && copy->isVisible() && target &&
           view->getIsClickNode(target, view->getDropTip(touch, fx, fy));
}

void deliver(DropView* view) {
    if (Node* copy = view->getDropingView()) copy->setVisible(false);
    if (Node* item = view->getDropNode()) {
        item->setOpacity(0);
        DropView::forEachYingZi(item, [](Node* shadow) { shadow->setOpacity(0); });
    }
}

Node* addHop(Node* copy, Node* parent, Vec2 at) {
    auto* source = dynamic_cast<Sprite*>(copy);
    if (!source || !parent) return nullptr;
    Sprite* piece = Sprite::createWithTexture(source->getTexture());
    // The copy and `parent` may hang from different nodes, so the start point goes through world
    // space; a copy without a parent starts from the world origin.
    Vec2 from = copy->getParent() ? copy->getParent()->convertToWorldSpace(copy->getPosition()) : Vec2{};
    piece->setPosition(parent->convertToNodeSpace(from));
    parent->addChild(piece);
    piece->runAction(JumpTo::create(0.5, at, 100, 1));
    return piece;
}

bool noneOpaque(const Node* parent, const std::string& name) {
    if (!parent) return true;
    for (const Node* child : parent->getChildren())
        if ((name.empty() || child->getName() == name) && child->getOpacity() == 255) return false;
    return true;
}

void slideIn(Node* plate) {
    if (!plate) return;
    SoundManager::getInstance()->onPlayEffect("daojuchuxian.mp3");
    plate->setVisible(true);
    // Home is read before the jump to the edge, so the plate must stand at its final place when
    // this is called, not partway through a slide.
    Vec2 home = plate->getPosition();
    plate->setPositionX(-340);
    plate->runAction(EaseBackOut::create(MoveTo::create(1, home)));
}

void slideOut(Node* plate, std::function<void()> done) {
    // Without a plate, `done` is not called.
    if (!plate) return;
    plate->runAction(Sequence::create({EaseBackOut::create(MoveTo::create(1, {-340, plate->getPositionY()})),
                                       CallFunc::create(std::move(done))}));
}

int randomIn(int low, int high) {
    // `high` must be greater than `low`, as equal bounds would divide by zero; 3 and 6 give 3, 4
    // or 5.
    return low + std::rand() % (high - low);
}

}  // namespace cotton
