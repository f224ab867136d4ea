#include "app/views/PopupView.h"

#include "app/views/SUIManager.h"
#include "engine/core/Director.h"

using namespace engine;

void PopupView::onEnter() {
    auto* suiManager = SUIManager::getInstance();
    int index = suiManager->getSUIView_index();
    listener_ = createTouchListener();
    // Owned by the view: skipped off stage, gone with the view.
    Director::getInstance()->getEventDispatcher().addListenerWithFixedPriority(listener_.get(),
                                                                               basePriority_ - index, this);
    suiManager->setSUIView_index(index + 1);
    // Pop-ups make no updateEffect schedule: skip BaseView's entering.
    Node::onEnter();
}

void PopupView::onExit() {
    Director::getInstance()->getEventDispatcher().removeListener(listener_.get());
    listener_.reset();
    Node::onExit();
}
