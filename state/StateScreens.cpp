/*
 * Adds MapView to the given table under SCENE_MAP.
 */
#include "state/StateScreens.h"

#include "app/screens/SceneIds.h"
#include "app/screens/ScreenTable.h"
#include "state/map/MapView.h"

void registerStateScreens(ScreenTable& table) {
    table.add<MapView>(SCENE_MAP);
}
