/*
 * Keeps the registered listeners and leads touches and keys through them. Registration fills an
 * unordered list plus an index by node, and drops the cached rankings; the next touch began or key
 * builds the ranking it needs through ordered(). Whether a listener may be called is asked of
 * isLive() just before each call, so switching one on or off needs no new ranking. A claimed touch
 * lives in touches_ until finishTouch() takes it out, and its moves and end go to the claimants
 * without consulting the ranking.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Numbers every node of the tree in drawing order; the front-most node gets the largest number.
void numberInDrawOrder(Node* node, int& next) {
    // Children below 0 are drawn before their parent, so they are numbered first. Childless
    // children at -1, 0 and 2 give 0 for the first, 1 for the node itself, then 2 and 3.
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
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    // The size before the append is the index the listener is about to get.
    listener->slot_ = listeners_.size();
    if (Node* node = listener->node_) {
        node->onListenerAdded();
        byNode_[node].push_back(listener);
    }
    listeners_.emplace_back(listener);
    rankingsChanged();
}

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) removeListener(listener);
    listener->sceneGraph_ = true;
    listener->fixedPriority_ = 0;
    listener->node_ = node;
    add(listener);
}

// The owner goes into the same field as a scene-graph node, so removal by node and the on-stage
// check cover both sorts; sceneGraph_ alone tells ordered() how to rank them.
void EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority, Node* owner) {
    if (!listener) return;
    if (listener->registered_) removeListener(listener);
    listener->sceneGraph_ = false;
    listener->fixedPriority_ = priority;
    listener->node_ = owner;
    add(listener);
}

// The order of adding is kept, so among equal priorities a changed listener still stands by when
// it was added, not by when it changed.
void EventDispatcher::setPriority(EventListener* listener, int priority) {
    if (!listener || listener->sceneGraph_ || listener->fixedPriority_ == priority) return;
    listener->fixedPriority_ = priority;
    if (listener->registered_) rankingsChanged();
}

// Only the dispatcher's own references are dropped; a dispatch under way goes on with the ranking
// it holds.
void EventDispatcher::rankingsChanged() {
    for (auto& r : rankings_)
        r.listeners.reset();
}

void EventDispatcher::detach(EventListener* listener) {
    listener->registered_ = false;
    // The node is told before the pointer is cleared, matching the onListenerAdded() call in
    // add().
    if (listener->node_) listener->node_->onListenerRemoved();
    listener->node_ = nullptr;
}

// Takes the listener out of the list by moving the last one into its slot.
void EventDispatcher::unlist(EventListener* listener) {
    std::size_t slot = listener->slot_;
    // With five listeners, removing slot 1 moves the one from slot 4 there and rewrites its slot.
    // The list's order may change freely because ranking ties use order_.
    if (slot != listeners_.size() - 1) {
        listeners_[slot] = std::move(listeners_.back());
        listeners_[slot]->slot_ = slot;
    }
    listeners_.pop_back();
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // The list may hold the last reference, and unlist() gives it up.
    RefPtr<EventListener> keep(listener);
    if (Node* node = listener->node_) {
        auto it = byNode_.find(node);
        std::erase(it->second, listener);
        if (it->second.empty()) byNode_.erase(it);
    }
    detach(listener);
    unlist(listener);
    rankingsChanged();
}

void EventDispatcher::removeListenersForTarget(Node* node) {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    // Taken out of the index as a whole, so the loop below need not search it for each listener;
    // the rankings are dropped once for the batch.
    std::vector<EventListener*> gone = std::move(it->second);
    byNode_.erase(it);
    std::vector<RefPtr<EventListener>> keep(gone.begin(), gone.end());
    for (EventListener* l : gone) {
        detach(l);
        unlist(l);
    }
    rankingsChanged();
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : listeners_)
        detach(l.get());
    listeners_.clear();
    byNode_.clear();
    // Open touches are forgotten here without a cancelled call-back.
    touches_.clear();
    rankingsChanged();
}

bool EventDispatcher::isLive(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) return false;
    if (l->node_) return l->node_->isRunning();
    // Without a node only a fixed listener can be live.
    return !l->sceneGraph_;
}

void EventDispatcher::numberTree() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    unsigned long long version = Node::drawOrderVersion();
    // Both kinds of listener share these numbers, so the tree is walked again only when the
    // drawing order or the running scene has changed.
    if (treeNumbered_ && numberedVersion_ == version && numberedScene_ == scene) return;
    int next = 0;
    numberInDrawOrder(const_cast<Scene*>(scene), next);
    treeNumbered_ = true;
    numberedVersion_ = version;
    numberedScene_ = scene;
}

EventDispatcher::Ranking EventDispatcher::ordered(EventListener::Kind kind) {
    CachedRanking& cached = rankings_[static_cast<int>(kind)];
    const Scene* scene = Director::getInstance()->getRunningScene();
    // A ranking of fixed listeners alone does not depend on the tree and outlives its changes.
    if (cached.listeners &&
        (!cached.sceneGraph || (cached.treeVersion == Node::drawOrderVersion() && cached.scene == scene)))
        return cached.listeners;

    bool anySceneGraph = false;
    for (auto& l : listeners_)
        anySceneGraph |= l->kind() == kind && l->sceneGraph_;
    if (anySceneGraph) numberTree();
    // Rank: fixed below 0 (lowest first), then scene graph (front-most first), then fixed from 0 up;
    // ties in the order added. The keys are worked out once, so the sort compares plain numbers.
    struct Ranked {
        // Fixed priority -5 has band 0 and rank -5. A node numbered 7 has band 1 and rank -7,
        // which puts it ahead of a node numbered 3 with rank -3. Fixed priority 0 has band 2.
        int band;
        long long rank;
        unsigned long long order;
        EventListener* listener;
    };
    std::vector<Ranked> keys;
    keys.reserve(listeners_.size());
    for (auto& l : listeners_) {
        if (l->kind() != kind) continue;
        if (l->sceneGraph_)
            keys.push_back({1, -static_cast<long long>(l->node_->eventOrder()), l->order_, l.get()});
        else
            keys.push_back({l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, l->order_, l.get()});
    }
    // The list is mostly in order already (listeners are added as the tree is built), which a merge
    // sort takes fastest.
    std::stable_sort(keys.begin(), keys.end(), [](const Ranked& a, const Ranked& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.order < b.order;
    });
    auto result = std::make_shared<std::vector<RefPtr<EventListener>>>();
    result->reserve(keys.size());
    for (const Ranked& k : keys)
        result->emplace_back(k.listener);
    cached = {std::move(result), anySceneGraph, Node::drawOrderVersion(), scene};
    return cached.listeners;
}

void EventDispatcher::touchBegan(int id, Vec2 at) {
    // A began for an id still in progress first cancels the old touch, so its claimants are not
    // left waiting for an end.
    if (touches_.count(id)) finishTouch(id, at, true);
    ActiveTouch active{RefPtr<Touch>(Touch::create(id, at)), {}};
    Event event;
    Ranking ranking = ordered(EventListener::Kind::touch);
    for (auto& entry : *ranking) {
        auto* l = static_cast<TouchListener*>(entry.get());
        if (!isLive(l) || !l->onTouchBegan) continue;
        if (!l->onTouchBegan(active.touch.get(), &event)) continue;
        active.claimants.emplace_back(l);
        if (l->isSwallowTouches()) break;
    }
    // Stored once the began handlers have run, and only if one claimed it; moves and the end of an
    // unclaimed touch then find no entry and do nothing.
    if (!active.claimants.empty()) touches_[id] = std::move(active);
}

void EventDispatcher::touchMoved(int id, Vec2 at) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second.touch;
    // Copied, because a handler may end the touch and erase the entry during the loop.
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
    // Erased before the handlers run: a handler that cancels all touches does not finish this one
    // twice, and one that begins a touch with the same id gets a fresh entry.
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
    // finishTouch() erases from touches_, so the ids are gathered first; an id that a handler has
    // finished meanwhile is ignored.
    std::vector<std::pair<int, Vec2>> open;
    for (auto& [id, t] : touches_)
        open.emplace_back(id, t.touch->getLocation());
    for (auto& [id, at] : open)
        finishTouch(id, at, true);
}

void EventDispatcher::keyPressed(int key) {
    Event event;
    Ranking ranking = ordered(EventListener::Kind::keyboard);
    for (auto& entry : *ranking) {
        // Keys are not claimed: each live listener gets the key in turn until one stops the event.
        if (event.isStopped()) break;
        auto* l = static_cast<KeyboardListener*>(entry.get());
        if (isLive(l) && l->onKeyPressed) l->onKeyPressed(key, &event);
    }
}

// Ranked afresh and not tied to the press, so a release can reach a listener that never saw the
// key go down.
void EventDispatcher::keyReleased(int key) {
    Event event;
    Ranking ranking = ordered(EventListener::Kind::keyboard);
    for (auto& entry : *ranking) {
        if (event.isStopped()) break;
        auto* l = static_cast<KeyboardListener*>(entry.get());
        if (isLive(l) && l->onKeyReleased) l->onKeyReleased(key, &event);
    }
}

}  // namespace engine
