/*
 * Covers a scene change: onEnter claims the touches and fades in a picture that fills the window,
 * and onClear dissolves the curtain and removes it. It does not time itself;
 * ScreenManager::changeScene decides when onClear runs. The touch listener lasts from onEnter to
 * onExit.
 */
#include "app/screens/LoadingView.h"

#include "app/screens/ScreenManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/render/TiledFadeOut.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
// Before the item strips (−1) so that a pull cannot start under the curtain; after every pop-up.
constexpr int kCurtainTouchPriority = -2;
}  // namespace

bool LoadingView::init() {
    if (!GridNode::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void LoadingView::onEnter() {
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    // Returning true claims the finger; together with swallowing, this keeps it from listeners
    // that are asked later.
    listener_->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher().addListenerWithFixedPriority(listener_.get(),
                                                                               kCurtainTouchPriority, this);
    Size win = Director::getInstance()->getWinSize();
    if (Sprite* picture = Sprite::create("loader/loading.png")) {
        addChild(picture);
        picture->setPosition(win.width / 2, win.height / 2);
        picture->setScale(ScreenManager::getInstance()->getScreenBigScale(680, 1024));
        picture->setOpacity(0);
        picture->runAction(FadeTo::create(0.5, 255));
    }
    GridNode::onEnter();
}

void LoadingView::onExit() {
    Director::getInstance()->getEventDispatcher().removeListener(listener_.get());
    listener_.reset();
    GridNode::onExit();
}

void LoadingView::onClear() {
    // Both actions run side by side, so the delay has to match the dissolve time: a shorter one
    // would cut the effect off.
    runAction(TiledFadeOut::create(1.5, 8, 8));
    runAction(Sequence::create({DelayTime::create(1.5), RemoveSelf::create()}));
}
