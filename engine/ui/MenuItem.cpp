/*
 * Keeps the enabled and selected flags, calling updateLook after each change, and runs the
 * callback on activation.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) selected_ = false;
    updateLook();
}

void MenuItem::selected() {
    selected_ = true;
    updateLook();
}

void MenuItem::unselected() {
    selected_ = false;
    updateLook();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item from the tree
    // A copy, because the callback may replace callback_ while it runs.
    MenuCallback callback = callback_;
    callback(this);
}

}  // namespace engine
