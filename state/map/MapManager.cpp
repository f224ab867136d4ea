/*
 * Builds levels 1 to 6 closed, looks them up by id and maps an id to its scene.
 * LocalManager::onReadLocal opens them later through getLevels.
 */
#include "state/map/MapManager.h"

#include "app/screens/SceneIds.h"

MapManager* MapManager::getInstance() {
    static MapManager* manager = new MapManager();
    return manager;
}

MapManager::MapManager() {
    for (int id = 1; id <= 6; ++id)
        levels.push_back({id, false});
}

MAP_TYPE MapManager::getMap(int id) const {
    for (const MAP_TYPE& level : levels)
        if (level.id == id) return level;
    // An id such as 9 comes back as {9, false}, so MapView passes over a node with that tag.
    return {id, false};
}

int MapManager::sceneForLevel(int id) {
    switch (id) {
        case 1:
            return SCENE_MAKEDOLL_SELECT;
        case 2:
            return SCENE_DOLL_DRESSUP;
        case 3:
            return SCENE_BATE;
        case 4:
            return SCENE_MAKEUP;
        case 5:
            return SCENE_DRESSUP;
        case 6:
            return SCENE_SHOW;
        default:
            return 0;
    }
}
