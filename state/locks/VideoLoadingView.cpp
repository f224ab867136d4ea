/*
 * Puts a grey layer and an endlessly turning picture on the screen. The view has no time limit of
 * its own; LockManager finds it by name and removes it.
 */
#include "state/locks/VideoLoadingView.h"

#include "app/screens/ScreenManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"

using namespace engine;

void VideoLoadingView::onRun() {
    addGrayLayer();
    Sprite* spinner = Sprite::create("ministore/video_loading.png");
    // Without the picture the grey layer remains and touches are still claimed.
    if (!spinner) return;
    Size win = Director::getInstance()->getWinSize();
    addChild(spinner);
    spinner->setPosition(win.width / 2, win.height / 2);
    spinner->setScale(ScreenManager::getInstance()->getScreenBigScale(680, 1024));
    // Two half turns, then back to the start so the angle never grows.
    WeakRef<Node> weakSpinner(spinner);
    // One full turn takes two seconds. The picture owns this action, so a strong reference in the
    // callback would form a cycle.
    spinner->runAction(RepeatForever::create(
        Sequence::create({RotateTo::create(1, 180), RotateTo::create(1, 360), CallFunc::create([weakSpinner] {
                              if (weakSpinner) weakSpinner->setRotation(0);
                          })})));
}
