#include "app/AppDelegate.h"

#include "app/GameMain.h"
#include "app/screens/AppScreens.h"
#include "app/screens/ScreenManager.h"
#include "app/screens/ScreenTable.h"
#include "engine/core/Director.h"
#include "services/AppGameSide.h"
#include "state/LockManager.h"
#include "state/StateScreens.h"
#include "styling/StylingScreens.h"
#include "workshop/WorkshopScreens.h"

bool AppDelegate::applicationDidFinishLaunching() {
    // The host has made the window ("Quiltora") with the GL attributes; no design resolution is set.
    engine::Director::getInstance()->setAnimationInterval(1.0 / 60);
    // The host bridge moves the main layer and pauses the music for adverts through the game side.
    AppGameSide::install();
    // Each screen folder puts its screens in the table; a new folder of screens adds its line here.
    ScreenTable& screens = *ScreenTable::getInstance();
    registerAppScreens(screens);
    registerStateScreens(screens);
    registerWorkshopScreens(screens);
    registerStylingScreens(screens);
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
    LockManager::getInstance()->onEnterForeground();
}
