/*
 * Copies the sound switch between the settings and SoundManager under one shared key, and opens
 * the map's levels.
 */
#include "state/LocalManager.h"

#include "app/sound/SoundManager.h"
#include "engine/storage/Settings.h"
#include "state/map/MapManager.h"

namespace {
const char* const kSoundKey = "sound_flag";
}

LocalManager* LocalManager::getInstance() {
    static LocalManager* manager = new LocalManager();
    return manager;
}

void LocalManager::onReadLocal() {
    // Bound by reference so that MapManager's own entries open; copies would leave them closed.
    for (MAP_TYPE& level : MapManager::getInstance()->getLevels())
        level.open = true;
    SoundManager::getInstance()->setSoundFlag(engine::Settings::instance().getBool(kSoundKey, true));
}

void LocalManager::onWriteLocal_Sound() {
    engine::Settings::instance().setBool(kSoundKey, SoundManager::getInstance()->getSoundFlag());
}
