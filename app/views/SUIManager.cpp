#include "app/views/SUIManager.h"

SUIManager* SUIManager::getInstance() {
    static SUIManager* manager = new SUIManager();
    return manager;
}
