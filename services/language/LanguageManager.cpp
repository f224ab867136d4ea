/*
 * Holds one language id for the process. The instance is made on first use, and its constructor
 * resolves the device language at once, so getCurrentLanguage() does not return
 * LANGUAGE_FROM_DEVICE after start-up.
 */
#include "services/language/LanguageManager.h"

#include <string>

#include "services/SDKManager.h"

LanguageManager* LanguageManager::getInstance() {
    static LanguageManager* manager = new LanguageManager();
    return manager;
}

LanguageManager::LanguageManager() {
    setCurrentLanguage(LANGUAGE_FROM_DEVICE);
}

void LanguageManager::setCurrentLanguage(int id) {
    if (id != LANGUAGE_FROM_DEVICE) {
        currentLanguage = id;
        return;
    }
    std::string device = SDKManager::getLanguage();
    currentLanguage =
        device.size() >= 2 && device.compare(0, 2, "zh") == 0 ? LANGUAGE_ZHONGWEN : LANGUAGE_YINGYU;
}
