#pragma once
// Delivers touches and keys to listeners.
//
// Order: fixed priorities below 0 (lowest first), then scene-graph listeners front-most first (the
// reverse of drawing order), then fixed priorities of 0 and above (lowest first); equal fixed
// priorities in the order they were added. Listeners that are disabled, or whose node is not on
// stage, are skipped.
//
// Changes during a dispatch: a listener removed is not asked again, not even for the touch it has
// claimed (that touch then ends for nobody); a listener added, or re-prioritised, takes part from
// the next touch began (or key) on.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EventListener.h"

namespace engine {

class Node;
class Scene;

class EventDispatcher {
public:
    void addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // A fixed listener may name an owner node: it is then skipped while the owner is off stage and
    // removed when the owner is cleaned up or destroyed.
    void addListenerWithFixedPriority(EventListener* listener, int priority, Node* owner = nullptr);
    void setPriority(EventListener* listener, int priority);
    void removeListener(EventListener* listener);
    void removeListenersForTarget(Node* node);
    void removeAllListeners();
    std::size_t listenerCount() const { return listeners_.size(); }

    // Touch input from the host, in world coordinates.
    void touchBegan(int id, Vec2 at);
    void touchMoved(int id, Vec2 at);
    void touchEnded(int id, Vec2 at);
    void touchCancelled(int id, Vec2 at);
    // Ends every touch in progress as cancelled (the window lost focus, the app went to background).
    void cancelAllTouches();
    bool hasTouch(int id) const { return touches_.count(id) != 0; }

    void keyPressed(int key);
    void keyReleased(int key);

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<TouchListener>> claimants;
    };

    // The registered listeners of one kind in dispatch order, live or not; kept until a listener is
    // added, removed or re-prioritised, or the tree's drawing order changes. A dispatch holds its
    // own reference, so changes made while it runs leave the list it walks alone.
    using Ranking = std::shared_ptr<const std::vector<RefPtr<EventListener>>>;

    void add(EventListener* listener);
    void detach(EventListener* listener);
    void unlist(EventListener* listener);
    void rankingsChanged();
    bool isLive(const EventListener* listener) const;
    Ranking ordered(EventListener::Kind kind);
    void numberTree();
    void finishTouch(int id, Vec2 at, bool cancelled);

    std::vector<RefPtr<EventListener>> listeners_;  // in no order; each knows its slot
    std::unordered_map<Node*, std::vector<EventListener*>> byNode_;
    struct CachedRanking {
        Ranking listeners;
        bool sceneGraph = false;  // holds scene-graph listeners, so follows the tree's order
        unsigned long long treeVersion = 0;
        const Scene* scene = nullptr;
    };
    CachedRanking rankings_[2];
    // The running scene's tree as last numbered.
    bool treeNumbered_ = false;
    unsigned long long numberedVersion_ = 0;
    const Scene* numberedScene_ = nullptr;
    std::map<int, ActiveTouch> touches_;
    unsigned long long nextOrder_ = 0;
};

}  // namespace engine
