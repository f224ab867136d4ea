#include "app/AppDelegate.h"

#include "app/GameMain.h"
#include "app/screens/ScreenManager.h"
#include "engine/core/Director.h"
#include "services/AppGameSide.h"

bool AppDelegate::applicationDidFinishLaunching() {
    // The host has made the window ("Quiltora") with the GL attributes; no design resolution is set.
    engine::Director::getInstance()->setAnimationInterval(1.0 / 60);
    // The host bridge moves the main layer and pauses the music for adverts through the game side.
    AppGameSide::install();
    static GameMain* gameMain = new GameMain();  // lives for the whole run
    gameMain->onRun();
    ScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->pause();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->resume();
}
