/*
 * Implements the scene graph: ownership of children, transforms, drawing order, and the actions
 * and schedules of each node, driven by the director's ticker. Parents retain their children, and
 * a node stays registered with the ticker while it is running and has work. While tick walks the
 * two lists, removals only empty or mark entries, and compact erases them afterwards, so indices
 * and running callbacks stay valid. Callbacks may also change the tree, which is why onEnter,
 * onExit and cleanup walk retained snapshots of the children.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
Ticker& ticker() {
    return Director::getInstance()->getTicker();
}
unsigned long long drawOrderVersionCounter = 0;
}  // namespace

unsigned long long Node::drawOrderVersion() {
    return drawOrderVersionCounter;
}

void Node::markDrawOrderChanged() {
    drawOrderDirty_ = true;
    ++drawOrderVersionCounter;
}

Node::~Node() {
    // A negative slot means the node is not registered.
    if (tickerSlot_ >= 0) ticker().remove(this);
    if (listenerCount_ > 0) Director::getInstance()->getEventDispatcher().removeListenersForTarget(this);
    for (auto& a : actions_)
        if (a) a->stop();
    // Children that others still retain outlive this node, so their parent pointer is cleared
    // before the reference is dropped.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// ---- children ----

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    // A node that already has a parent is refused and must be removed from it first.
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZOrder;
    children_.push_back(child);
    markDrawOrderChanged();
    // Comes last, so that the child's code already finds its parent and z-order set.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Takes effect even when the add below is refused because the child has a parent.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Leaving the stage runs outside code, which may drop the last reference to either node.
    RefPtr<Node> keepSelf(this), guard(child);
    // Runs while the child is still linked, so its code can reach the parent and the scene.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // Leaving the stage may have run code that already detached the child.
    auto it = std::find(children_.begin(), children_.end(), child);
    // The nested removal has already dropped the parent's reference; a second release would be one
    // too many.
    if (it == children_.end()) return;
    children_.erase(it);
    markDrawOrderChanged();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    RefPtr<Node> keepSelf(this);
    std::vector<Node*> gone;
    // Swapping first leaves the node childless for the code run below. The parent's references now
    // belong to `gone`, and each is released at the end of its child's turn.
    gone.swap(children_);
    markDrawOrderChanged();
    for (Node* child : gone) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    // Each pass tests the children of one depth and gathers them for the next. The search starts
    // below this node, so its own name is not tested.
    std::vector<const Node*> level{this};
    while (!level.empty()) {
        std::vector<const Node*> next;
        for (const Node* node : level)
            for (Node* child : node->children_) {
                if (child->name_ == name) return child;
                next.push_back(child);
            }
        level = std::move(next);
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

const std::vector<Node*>& Node::getChildrenInDrawOrder() const {
    if (drawOrderDirty_) {
        drawOrder_ = children_;
        // Stable, so equal z keeps insertion order: children with z 1, 0, 1 draw as second, first,
        // third.
        std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                         [](const Node* a, const Node* b) { return a->localZ_ < b->localZ_; });
        drawOrderDirty_ = false;
    }
    return drawOrder_;
}

Scene* Node::getScene() const {
    // The topmost ancestor decides: the result is null when it is not a Scene, as in a detached
    // subtree.
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) parent_->markDrawOrderChanged();
}

// ---- transform ----

AffineTransform Node::getNodeToParentTransform() const {
    float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    // Clockwise-positive rotation with y up: x' = x·cos + y·sin, y' = −x·sin + y·cos.
    AffineTransform t{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
    // The anchor must land on position_, so the translation takes away where scale and rotation
    // move it. With size 100×50, anchor (0.5, 0.5), scale 2, no rotation and position (200, 100),
    // the anchor is (50, 25), giving tx = 200 − 100 = 100 and ty = 100 − 50 = 50.
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Ancestors multiply on the left, so a point passes through this node's transform first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// ---- appearance ----

uint8_t Node::getDisplayedOpacity() const {
    // Stays a float along the path and is rounded once at the end: 128 under 128 gives 128 × 128 /
    // 255 = 64.25, so 64.
    float o = opacity_ / 255.0f;
    for (const Node* p = parent_; p; p = p->parent_)
        o *= p->opacity_ / 255.0f;
    return uint8_t(std::lround(o * 255));
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p; p = p->parent_) {
        r *= p->color_.r / 255.0f;
        g *= p->color_.g / 255.0f;
        b *= p->color_.b / 255.0f;
    }
    return {uint8_t(std::lround(r)), uint8_t(std::lround(g)), uint8_t(std::lround(b))};
}

// ---- stage ----

void Node::onEnter() {
    // Set before the children enter, so that a child added by their code enters through addChild.
    running_ = true;
    updateTickerRegistration();
    // The snapshot keeps the children alive; the checks skip those that have since left or already
    // entered.
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot)
        if (child->parent_ == this && child->running_) child->onExit();
    // Cleared after the children have left, the reverse of onEnter. If this happens within the
    // node's own tick, the end of that tick drops the registration.
    running_ = false;
    updateTickerRegistration();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    if (listenerCount_ > 0) Director::getInstance()->getEventDispatcher().removeListenersForTarget(this);
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot)
        child->cleanup();
}

// Call after any change to running_ or to the pending work. Removal is put off during the node's
// own tick, which calls this again at its end. add is also reached when the node is already
// registered, so it has to accept repeats.
void Node::updateTickerRegistration() {
    if (running_ && hasWork())
        ticker().add(this);
    else if (tickerSlot_ >= 0 && !ticking_)
        ticker().remove(this);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actions_.emplace_back(action);
    // At tick number 10 the action gets 11, and tickActions passes over it until the ticker
    // reaches 11.
    action->setFirstTick(ticker().number() + 1);
    action->startWithTarget(this);
    updateTickerRegistration();
    return action;
}

void Node::stopAllActions() {
    // Stopping may run code that starts new actions; those survive.
    std::vector<RefPtr<Action>> stopping;
    stopping.swap(actions_);
    if (ticking_) actions_.resize(stopping.size());  // keep the slots the running tick walks over
    for (auto& a : stopping)
        if (a) a->stop();
    updateTickerRegistration();
}

void Node::stopAction(Action* action) {
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end()) return;
    // Keeps the action alive after its slot is gone, so that it can still be stopped. During a
    // tick the slot is only emptied, because erasing it would shift the indices being walked.
    RefPtr<Action> keep = *it;
    if (ticking_)
        it->reset();
    else
        actions_.erase(it);
    keep->stop();
    updateTickerRegistration();
}

void Node::stopActionByTag(int tag) {
    if (Action* a = getActionByTag(tag)) stopAction(a);
}

void Node::stopAllActionsByTag(int tag) {
    // A stopped action has left the list or its slot is empty, so the next search finds the next
    // match.
    while (Action* a = getActionByTag(tag))
        stopAction(a);
}

Action* Node::getActionByTag(int tag) const {
    for (auto& a : actions_)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    return std::count_if(actions_.begin(), actions_.end(), [](auto& a) { return bool(a); });
}

// ---- schedules ----

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned times,
                    float delay) {
    // Comes before the check for zero times, so such a call simply cancels the key.
    unschedule(key);
    if (times == 0) return;
    auto entry = std::make_unique<ScheduleEntry>();
    entry->key = key;
    entry->fn = std::move(fn);
    entry->interval = interval < 0 ? 0 : interval;
    entry->timesLeft = times;
    entry->delay = delay < 0 ? 0 : delay;
    entry->firstTick = ticker().number() + 1;
    schedules_.push_back(std::move(entry));
    updateTickerRegistration();
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // With interval 0 the single call falls due once the delay has passed, and fn receives that
    // frame's dt.
    schedule(std::move(fn), key, 0, 1, delay);
}

void Node::unschedule(const std::string& key) {
    // Marked rather than erased, since the entry's own fn may be running; outside a tick compact
    // frees it at once.
    for (auto& e : schedules_)
        if (e && !e->removed && e->key == key) e->removed = true;
    if (!ticking_) compact();
    updateTickerRegistration();
}

void Node::unscheduleAll() {
    for (auto& e : schedules_)
        if (e) e->removed = true;
    if (!ticking_) compact();
    updateTickerRegistration();
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(schedules_.begin(), schedules_.end(),
                       [&](auto& e) { return e && !e->removed && e->key == key; });
}

// ---- ticking ----

void Node::tick(float dt) {
    // Covers both passes, so callbacks can stop or unschedule anything without moving entries.
    ticking_ = true;
    tickActions(dt);
    tickSchedules(dt);
    ticking_ = false;
    compact();
    updateTickerRegistration();
}

void Node::tickActions(float dt) {
    // Fixed before the loop, so actions added by this tick's work are not walked. The running_
    // test ends the walk once the node leaves the stage.
    std::size_t count = actions_.size();
    for (std::size_t i = 0; i < count && i < actions_.size() && running_; ++i) {
        // A retained copy, since the step may empty the slot or stop the action.
        RefPtr<Action> a = actions_[i];
        // Started during this tick by an earlier node's work: it begins with the next tick.
        if (!a || a->getFirstTick() > ticker().number()) continue;
        a->step(dt);
        if (a->isDone() && !a->isStopped()) a->stop();
        // The slot is cleared only if it still holds this action, as the step may have changed the
        // list.
        if (a->isStopped() && i < actions_.size() && actions_[i] == a) actions_[i].reset();
    }
}

void Node::tickSchedules(float dt) {
    std::size_t count = schedules_.size();
    for (std::size_t i = 0; i < count && running_; ++i) {
        ScheduleEntry* e = schedules_[i].get();
        if (e->removed || e->firstTick > ticker().number()) continue;
        e->elapsed += dt;
        // With delay 1 and interval 0.5 the first call is due at 1.5. If elapsed is then 1.6, the
        // call is made, 0.1 is carried over and the delay drops to zero, so the next is due 0.4
        // later. An entry fires at most once per tick; time left over after a long frame counts
        // towards the following ticks.
        double due = e->delay + e->interval;
        if (e->elapsed + kTimeEpsilon < due) continue;
        e->elapsed = e->interval > 0 ? e->elapsed - due : 0;
        e->delay = 0;
        // Counted before the call, so within the last one isScheduled is already false and fn may
        // schedule the same key anew.
        if (e->timesLeft != kForever && --e->timesLeft == 0) e->removed = true;
        // The entry stays allocated until compaction, so it may unschedule itself here.
        e->fn(e->interval > 0 ? e->interval : dt);
    }
}

// Must not run while tick walks the lists: callers test ticking_, and tick clears it first.
void Node::compact() {
    std::erase_if(actions_, [](auto& a) { return !a; });
    std::erase_if(schedules_, [](auto& e) { return e->removed; });
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const VisitState& parent) {
    // Hides the whole subtree, while actions and schedules in it keep running.
    if (!visible_) return;
    drawSubtree(renderer, stateUnder(parent));
}

VisitState Node::stateUnder(const VisitState& parent) const {
    VisitState self;
    self.transform = parent.transform * getNodeToParentTransform();
    self.opacity = parent.opacity * (opacity_ / 255.0f);
    // A parent channel of 255 leaves the child's unchanged. Integer division drops the fraction at
    // each level: 200 under 200 gives 40000 / 255 = 156.
    self.color = {uint8_t(parent.color.r * color_.r / 255), uint8_t(parent.color.g * color_.g / 255),
                  uint8_t(parent.color.b * color_.b / 255)};
    return self;
}

void Node::drawSubtree(Renderer& renderer, const VisitState& self) {
    // Refers to the cached vector, so code called while drawing must not remove this node's
    // children.
    const auto& order = getChildrenInDrawOrder();
    std::size_t i = 0;
    // Stops at the first child with z of 0 or more, where the second loop resumes: with z −1, 0,
    // 2, one child draws behind this node and two in front.
    for (; i < order.size() && order[i]->localZ_ < 0; ++i)
        order[i]->visit(renderer, self);
    draw(renderer, self);
    for (; i < order.size(); ++i)
        order[i]->visit(renderer, self);
}

void Node::draw(Renderer&, const VisitState&) {}

}  // namespace engine
