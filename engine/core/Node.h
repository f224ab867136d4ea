#pragma once
// The scene-graph node: transform, appearance, children, and the actions, schedules and listeners
// that live and die with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Renderer;
class Scene;

// What a parent hands down while drawing: where its children are, and how opaque and tinted.
struct VisitState {
    AffineTransform transform;
    float opacity = 1.0f;  // 0..1, the product along the path
    Color3B color = Color3B::white();
};

class Node : public Ref {
public:
    static Node* create() { return engine::create<Node>(); }
    virtual bool init() { return true; }

    // ---- children ----
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes with clean-up by default: the child's actions, schedules and listeners go with it.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    // The nearest descendant of that name, breadth first (a child before a grandchild).
    Node* findDescendantByName(const std::string& name) const;
    // Insertion order.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // Drawing order: local z-order, then insertion order.
    const std::vector<Node*>& getChildrenInDrawOrder() const;
    Node* getParent() const { return parent_; }
    Scene* getScene() const;

    // ---- identity ----
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);

    // ---- transform ----
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    // The uniform scale; with differing axes, the X scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, positive turns clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }

    // Content rectangle in the parent's space (axis-aligned around the transformed corners).
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

    // ---- appearance ----
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    // The product of the opacities from the root down to this node, 0..255.
    uint8_t getDisplayedOpacity() const;
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getDisplayedColor() const;

    // ---- stage ----
    // True between entering the stage (added under the running scene) and leaving it.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- schedules ----
    // Calls fn every `interval` seconds (0 = every frame) while the node is on stage, `times` times
    // (kForever = until unscheduled), first after `delay` (+ interval). A second schedule with the
    // same key replaces the first.
    static constexpr unsigned kForever = ~0u;
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                  unsigned times = kForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // ---- drawing ----
    // Draws the subtree: children with negative z first, then this node, then the rest.
    virtual void visit(Renderer& renderer, const VisitState& parent);
    // Draws only this node's own content; `self` holds its world transform and displayed state.
    virtual void draw(Renderer& renderer, const VisitState& self);

    // ---- bookkeeping for the engine ----
    void onListenerAdded() { ++listenerCount_; }
    void onListenerRemoved() { --listenerCount_; }
    int eventOrder() const { return eventOrder_; }
    void setEventOrder(int order) { eventOrder_ = order; }
    // Changes whenever any node's drawing order changes (a child added, removed or re-ordered), so
    // that the order of the whole tree is worked out again only then.
    static unsigned long long drawOrderVersion();
    // Advances this node's actions and schedules by dt (called by the director's ticker).
    void tick(float dt);
    int tickerSlot() const { return tickerSlot_; }
    void setTickerSlot(int slot) { tickerSlot_ = slot; }

    // Public so that `engine::create<T>` can build any node; nodes live on the heap only.
    Node() = default;
    ~Node() override;

protected:
    // This node's world transform, displayed opacity and colour when drawn under `parent`.
    VisitState stateUnder(const VisitState& parent) const;
    // Draws the children with negative z, then this node's own content, then the other children.
    void drawSubtree(Renderer& renderer, const VisitState& self);

private:
    struct ScheduleEntry {
        std::string key;
        std::function<void(float)> fn;
        float interval = 0;
        unsigned timesLeft = kForever;
        double delay = 0;
        double elapsed = 0;
        unsigned long long firstTick = 0;
        bool removed = false;
    };

    void markDrawOrderChanged();
    void updateTickerRegistration();
    bool hasWork() const { return !actions_.empty() || !schedules_.empty(); }
    void tickActions(float dt);
    void tickSchedules(float dt);
    void compact();

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    mutable std::vector<Node*> drawOrder_;
    mutable bool drawOrderDirty_ = false;
    std::string name_;
    int tag_ = -1;
    int localZ_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;

    bool running_ = false;
    bool ticking_ = false;
    std::vector<RefPtr<Action>> actions_;
    std::vector<std::unique_ptr<ScheduleEntry>> schedules_;
    int listenerCount_ = 0;
    int eventOrder_ = 0;
    int tickerSlot_ = -1;
};

}  // namespace engine
