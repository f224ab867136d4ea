/*
 * Turns touches into presses and activations of the child items. onEnter registers the listener
 * and onExit removes it; between them, the item a touch began on is held in pressed_ until the
 * touch ends or is cancelled. getItemAt does the hit test for the start, the moves and the end, so
 * an item hidden or disabled during the press no longer counts as hit.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"

namespace engine {

bool Menu::init(const std::vector<MenuItem*>& items) {
    for (MenuItem* item : items)
        addChild(item);
    return true;
}

void Menu::onEnter() {
    if (!listener_) {
        listener_ = TouchListener::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
        listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
        listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
        listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    }
    Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(listener_.get(), this);
    Node::onEnter();
}

void Menu::onExit() {
    Director::getInstance()->getEventDispatcher().removeListener(listener_.get());
    // A press under way would otherwise leave pressed_ set, and onTouchBegan would refuse touches
    // after the menu returns.
    onTouchCancelled();
    Node::onExit();
}

bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::getItemAt(Vec2 world) const {
    const auto& order = getChildrenInDrawOrder();
    // Walking the draw order backwards meets the item on top first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(world);
        Size size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // One press at a time: a second finger is not claimed while pressed_ holds an item.
    if (!enabled_ || !isShown() || pressed_) return false;
    MenuItem* item = getItemAt(touch->getLocation());
    if (!item) return false;
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItem* item = pressed_.get();
    if (!item) return;
    bool over = getItemAt(touch->getLocation()) == item;
    if (over != item->isSelected()) over ? item->selected() : item->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    // The strong reference keeps the item alive through its callback, and pressed_ is cleared
    // first so the callback meets a menu with no press in progress.
    RefPtr<MenuItem> item(pressed_.get());
    pressed_.reset();
    if (!item) return;
    item->unselected();
    if (getItemAt(touch->getLocation()) == item.get()) item->activate();
}

void Menu::onTouchCancelled() {
    if (MenuItem* item = pressed_.get()) item->unselected();
    pressed_.reset();
}

}  // namespace engine
