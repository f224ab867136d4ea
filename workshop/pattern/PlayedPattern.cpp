#include "workshop/pattern/PlayedPattern.h"

#include "engine/core/Resources.h"
#include "services/SDKManager.h"
#include "services/language/LanguageManager.h"
#include "state/DataManager.h"

namespace pattern {

ToyChoices choicesFromPlay() {
    DataManager* play = DataManager::getInstance();
    ToyChoices c;
    c.animal = play->getSelectDoll();
    c.colour = play->getDollDressYanSe();
    c.fabricPattern = play->getDollDressHuaWen();
    c.clothes = play->getDollDressYiFu();
    c.decoration = play->getDollDressZhuangShi();
    c.eyes = play->getDollDressYanJing();
    c.nose = play->getDollDressBiZi();
    c.mouth = play->getDollDressZuiBa();
    return c;
}

std::string writePlayedPattern(const std::string& file) {
    return writeSewingPattern(engine::Resources::instance().getRoot(), choicesFromPlay(),
                              paperFor(SDKManager::getCountry()),
                              LanguageManager::getInstance()->getCurrentLanguage(), file);
}

}  // namespace pattern
