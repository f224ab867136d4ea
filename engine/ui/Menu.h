#pragma once
// Holds menu items and turns taps on them into their callbacks.
//
// While on stage the menu has a swallowing touch listener with scene-graph priority: a touch that
// begins on one of its visible, enabled items (the front-most one) is claimed, the item shows itself
// pressed while the finger stays on it, and lifting the finger over that same item activates it.
// Touches elsewhere, or on a hidden menu, pass on. The menu sits at (0, 0) with anchor (0, 0); its
// items are placed in its space.
#include <vector>

#include "engine/core/EventListener.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Menu : public Node {
public:
    static Menu* create() { return engine::create<Menu>(std::vector<MenuItem*>{}); }
    static Menu* create(const std::vector<MenuItem*>& items) { return engine::create<Menu>(items); }
    using Node::init;
    bool init(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item a touch would hit at a world point, or null.
    MenuItem* getItemAt(Vec2 world) const;

    void onEnter() override;
    void onExit() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    bool isShown() const;

    RefPtr<TouchListener> listener_;
    WeakRef<MenuItem> pressed_;
    bool enabled_ = true;
};

}  // namespace engine
