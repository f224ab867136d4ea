#pragma once
// Listeners registered with the event dispatcher.
#include <cstddef>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { touch, keyboard };
    Kind kind() const { return kind_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isRegistered() const { return registered_; }
    // The node a scene-graph listener follows in drawing order, or a fixed listener's owner (may be null).
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool hasSceneGraphPriority() const { return sceneGraph_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool sceneGraph_ = false;
    int fixedPriority_ = 0;
    Node* node_ = nullptr;  // cleared by the dispatcher when the node is cleaned up or destroyed
    unsigned long long order_ = 0;
    std::size_t slot_ = 0;  // index in the dispatcher's list while registered
};

// Single-touch listener: began decides whether the touch is claimed; a claimed touch's moves and its
// end or cancellation go to the claiming listener. A swallowing listener that claims a touch stops
// it reaching listeners after it.
class TouchListener : public EventListener {
public:
    TouchListener() : EventListener(Kind::touch) {}
    static TouchListener* create() { return engine::create<TouchListener>(); }
    bool init() { return true; }
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool swallow_ = false;
};

// Key codes as the hosts report them.
// The back key (Escape on a desktop), and the letter P (the sewing pattern on the toy's screens).
enum KeyCode : int { kKeyBack = 6, kKeyP = 80 };

class KeyboardListener : public EventListener {
public:
    KeyboardListener() : EventListener(Kind::keyboard) {}
    static KeyboardListener* create() { return engine::create<KeyboardListener>(); }
    bool init() { return true; }

    std::function<void(int key, Event*)> onKeyPressed;
    std::function<void(int key, Event*)> onKeyReleased;
};

}  // namespace engine
