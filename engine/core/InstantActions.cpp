/*
 * Each update has one effect, on target_ or through the stored callable, and ignores the time
 * passed in; an empty callable is skipped.
 */
#include "engine/core/InstantActions.h"

#include "engine/core/Node.h"

namespace engine {

void CallFunc::update(float) {
    if (fn_) fn_();
}

void Show::update(float) {
    target_->setVisible(true);
}
void Hide::update(float) {
    target_->setVisible(false);
}
void ToggleVisibility::update(float) {
    target_->setVisible(!target_->isVisible());
}
void RemoveSelf::update(float) {
    target_->removeFromParent(true);
}
void Place::update(float) {
    target_->setPosition(position_);
}

}  // namespace engine
