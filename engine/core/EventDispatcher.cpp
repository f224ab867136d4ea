#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Numbers every node of the tree in drawing order; the front-most node gets the largest number.
void numberInDrawOrder(Node* node, int& next) {
    const auto& children = node->getChildrenInDrawOrder();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], next);
    node->setEventOrder(next++);
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], next);
}
}  // namespace

void EventDispatcher::add(EventListener* listener) {
    if (listener->registered_) removeListener(listener);
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    if (listener->node_) listener->node_->onListenerAdded();
    listeners_.emplace_back(listener);
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) removeListener(listener);
    listener->sceneGraph_ = true;
    listener->fixedPriority_ = 0;
    listener->node_ = node;
    add(listener);
}

void EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority, Node* owner) {
    if (!listener) return;
    if (listener->registered_) removeListener(listener);
    listener->sceneGraph_ = false;
    listener->fixedPriority_ = priority;
    listener->node_ = owner;
    add(listener);
}

void EventDispatcher::setPriority(EventListener* listener, int priority) {
    if (listener && !listener->sceneGraph_) listener->fixedPriority_ = priority;
}

void EventDispatcher::detach(EventListener* listener) {
    listener->registered_ = false;
    if (listener->node_) listener->node_->onListenerRemoved();
    listener->node_ = nullptr;
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    RefPtr<EventListener> keep(listener);
    detach(listener);
    std::erase(listeners_, keep);
}

void EventDispatcher::removeListenersForTarget(Node* node) {
    if (!node) return;
    std::erase_if(listeners_, [&](RefPtr<EventListener>& l) {
        if (l->node_ != node) return false;
        detach(l.get());
        return true;
    });
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : listeners_)
        detach(l.get());
    listeners_.clear();
    touches_.clear();
}

bool EventDispatcher::isLive(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) return false;
    if (l->node_) return l->node_->isRunning();
    return !l->sceneGraph_;
}

template <class L>
std::vector<RefPtr<L>> EventDispatcher::ordered() {
    std::vector<RefPtr<L>> result;
    bool anySceneGraph = false;
    for (auto& l : listeners_) {
        auto* typed = dynamic_cast<L*>(l.get());
        if (!typed || !isLive(typed)) continue;
        result.emplace_back(typed);
        anySceneGraph |= typed->sceneGraph_;
    }
    if (anySceneGraph) {
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            int next = 0;
            numberInDrawOrder(scene, next);
        }
    }
    // Rank: fixed below 0, then scene graph, then fixed from 0 up.
    auto band = [](const L* l) { return l->sceneGraph_ ? 1 : (l->fixedPriority_ < 0 ? 0 : 2); };
    std::stable_sort(result.begin(), result.end(), [&](const RefPtr<L>& a, const RefPtr<L>& b) {
        int ba = band(a.get()), bb = band(b.get());
        if (ba != bb) return ba < bb;
        if (ba == 1) {
            int oa = a->node_->eventOrder(), ob = b->node_->eventOrder();
            return oa != ob ? oa > ob : a->order_ < b->order_;
        }
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    });
    return result;
}

void EventDispatcher::touchBegan(int id, Vec2 at) {
    if (touches_.count(id)) finishTouch(id, at, true);
    ActiveTouch active{RefPtr<Touch>(Touch::create(id, at)), {}};
    Event event;
    for (auto& l : ordered<TouchListener>()) {
        if (!isLive(l.get()) || !l->onTouchBegan) continue;
        if (!l->onTouchBegan(active.touch.get(), &event)) continue;
        active.claimants.push_back(l);
        if (l->isSwallowTouches()) break;
    }
    if (!active.claimants.empty()) touches_[id] = std::move(active);
}

void EventDispatcher::touchMoved(int id, Vec2 at) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second.touch;
    auto claimants = it->second.claimants;
    touch->moveTo(at);
    Event event;
    for (auto& l : claimants)
        if (isLive(l.get()) && l->onTouchMoved) l->onTouchMoved(touch.get(), &event);
}

void EventDispatcher::touchEnded(int id, Vec2 at) {
    finishTouch(id, at, false);
}

void EventDispatcher::touchCancelled(int id, Vec2 at) {
    finishTouch(id, at, true);
}

void EventDispatcher::finishTouch(int id, Vec2 at, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);
    if (active.touch->getLocation() != at) active.touch->moveTo(at);
    Event event;
    for (auto& l : active.claimants) {
        if (!isLive(l.get())) continue;
        auto& handler = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (handler) handler(active.touch.get(), &event);
    }
}

void EventDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> open;
    for (auto& [id, t] : touches_)
        open.emplace_back(id, t.touch->getLocation());
    for (auto& [id, at] : open)
        finishTouch(id, at, true);
}

void EventDispatcher::keyPressed(int key) {
    Event event;
    for (auto& l : ordered<KeyboardListener>()) {
        if (event.isStopped()) break;
        if (isLive(l.get()) && l->onKeyPressed) l->onKeyPressed(key, &event);
    }
}

void EventDispatcher::keyReleased(int key) {
    Event event;
    for (auto& l : ordered<KeyboardListener>()) {
        if (event.isStopped()) break;
        if (isLive(l.get()) && l->onKeyReleased) l->onKeyReleased(key, &event);
    }
}

}  // namespace engine
