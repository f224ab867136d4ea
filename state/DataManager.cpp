#include "state/DataManager.h"

#include "engine/render/RenderCanvas.h"
#include "engine/ui/Sprite.h"  // RenderCanvas.h needs Sprite complete for its inline create

DataManager* DataManager::getInstance() {
    static DataManager* manager = new DataManager();  // lives for the whole run
    return manager;
}

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

engine::RenderCanvas* DataManager::getSaveFace() const {
    return saveFace.get();
}
void DataManager::setSaveFace(engine::RenderCanvas* canvas) {
    saveFace = canvas;
}
engine::RenderCanvas* DataManager::getSaveDoll() const {
    return saveDoll.get();
}
void DataManager::setSaveDoll(engine::RenderCanvas* canvas) {
    saveDoll = canvas;
}
