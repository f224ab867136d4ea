#pragma once
// Something a Menu can be tapped on: it is selected while a finger presses it and activated when the
// finger lifts over it. The anchor is (0.5, 0.5).
#include <functional>

#include "engine/core/Node.h"

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* sender)>;

class MenuItem : public Node {
public:
    bool init() override;

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    virtual void selected();
    virtual void unselected();
    // Calls the callback (when enabled).
    virtual void activate();

protected:
    // Shows the look that fits the enabled and selected state.
    virtual void updateLook() {}

private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
