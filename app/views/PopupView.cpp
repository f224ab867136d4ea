#include "app/views/PopupView.h"

#include "app/views/SUIManager.h"
#include "engine/core/Director.h"

using namespace engine;

void PopupView::onEnter() {
    index_ = SUIManager::getInstance()->takeIndex();
    listener_ = createTouchListener();
    // Owned by the view: skipped off stage, gone with the view.
    Director::getInstance()->getEventDispatcher().addListenerWithFixedPriority(listener_.get(),
                                                                               basePriority_ - index_, this);
    // Pop-ups make no updateEffect schedule: skip BaseView's entering.
    Node::onEnter();
}

void PopupView::onExit() {
    Director::getInstance()->getEventDispatcher().removeListener(listener_.get());
    listener_.reset();
    SUIManager::getInstance()->releaseIndex(index_);
    Node::onExit();
}
