#include "services/language/LanguageManager.h"

#include <map>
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
    currentLanguage = getLanguageOfTag(SDKManager::getLanguage());
}

const char* LanguageManager::getLanguageWord(int id) {
    static const char* const words[] = {"zhongwen", "yingyu",  "alaboyu", "putaoyayu", "xibanyayu",
                                        "yuenanyu", "yinniyu", "eyu",     "fayu",      "hanyu",
                                        "riyu",     "taiyu",   "deyu"};
    return id >= LANGUAGE_ZHONGWEN && id <= LANGUAGE_DEYU ? words[id - 1] : "yingyu";
}

int LanguageManager::getLanguageOfTag(const std::string& tag) {
    static const std::map<std::string, int> languages = {
        {"zh", LANGUAGE_ZHONGWEN},  {"en", LANGUAGE_YINGYU},    {"ar", LANGUAGE_ALABOYU},
        {"pt", LANGUAGE_PUTAOYAYU}, {"es", LANGUAGE_XIBANYAYU}, {"vi", LANGUAGE_YUENANYU},
        {"id", LANGUAGE_YINNIYU},   {"ru", LANGUAGE_EYU},       {"fr", LANGUAGE_FAYU},
        {"ko", LANGUAGE_HANYU},     {"ja", LANGUAGE_RIYU},      {"th", LANGUAGE_TAIYU},
        {"de", LANGUAGE_DEYU}};
    auto it = languages.find(tag.substr(0, 2));
    return it != languages.end() ? it->second : LANGUAGE_YINGYU;
}
