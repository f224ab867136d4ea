/*
 * Shows the logo scaled to cover the window and, half a second later, asks for the home scene
 * under the curtain. The timer is started outside the picture check, so a logo that fails to load
 * does not stop the run.
 */
#include "app/screens/LogoView.h"

#include "app/screens/ScreenManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"

using namespace engine;

void LogoView::onRun() {
    Size win = Director::getInstance()->getWinSize();
    if (Sprite* logo = Sprite::create("loader/logo.png")) {
        addChild(logo);
        logo->setScale(ScreenManager::getInstance()->getScreenBigScale(680, 1024));
        logo->setPosition(win.width / 2, win.height / 2);
    }
    runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([] {
                                    ScreenManager::getInstance()->changeScene(SCENE_HOME, true);
                                })}));
}
