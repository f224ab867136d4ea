/*
 * Binds the logo and home ids to their view classes; no view is built here.
 */
#include "app/screens/AppScreens.h"

#include "app/screens/HomeView.h"
#include "app/screens/LogoView.h"
#include "app/screens/SceneIds.h"
#include "app/screens/ScreenTable.h"

void registerAppScreens(ScreenTable& table) {
    table.add<LogoView>(SCENE_LOGO);
    table.add<HomeView>(SCENE_HOME);
}
