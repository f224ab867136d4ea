/*
 * Holds the current language id and maps ids to the words that name them. The single manager
 * starts with the device's language, and setCurrentLanguage can replace it.
 */
#include "services/language/LanguageManager.h"

#include <string>

#include "services/SDKManager.h"

const char* getLanguageWord(int id) {
    static const char* const words[] = {"zhongwen", "yingyu",  "alaboyu", "putaoyayu", "xibanyayu",
                                        "yuenanyu", "yinniyu", "eyu",     "fayu",      "hanyu",
                                        "riyu",     "taiyu",   "deyu"};
    // Ids count from 1, so id 3 reads words[2], "alaboyu"; an id outside the list gets the word
    // for LANGUAGE_YINGYU.
    if (id < LANGUAGE_ZHONGWEN || id > LANGUAGE_DEYU) return words[LANGUAGE_YINGYU - 1];
    return words[id - 1];
}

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
    // Only the first two letters matter: "zh" and "zh-CN" select LANGUAGE_ZHONGWEN, while "fr" or
    // an empty string selects LANGUAGE_YINGYU.
    std::string device = SDKManager::getLanguage();
    currentLanguage =
        device.size() >= 2 && device.compare(0, 2, "zh") == 0 ? LANGUAGE_ZHONGWEN : LANGUAGE_YINGYU;
}
