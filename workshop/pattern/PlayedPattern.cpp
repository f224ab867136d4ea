/*
 * Turns a toy's choices into a sewing-pattern PDF, adding the resource root, the paper for the
 * device's country and the interface language. Both ways of writing go through writePattern, which
 * returns an empty string on success. offerPattern also picks the file's place in the user's data
 * folder and hands it to the host.
 */
#include "workshop/pattern/PlayedPattern.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Resources.h"
#include "engine/platform/UserDataFolder.h"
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

namespace {
std::string writePattern(const ToyChoices& choices, const std::string& file) {
    return writeSewingPattern(engine::Resources::instance().getRoot(), choices,
                              paperFor(SDKManager::getCountry()),
                              LanguageManager::getInstance()->getCurrentLanguage(), file);
}
}  // namespace

std::string writePlayedPattern(const std::string& file) {
    return writePattern(choicesFromPlay(), file);
}

void offerPlayedPattern() {
    offerPattern(choicesFromPlay());
}

void offerPattern(const ToyChoices& choices) {
    // Animals outside 1 to 4 end here, before a folder is made.
    if (choices.animal < 1 || choices.animal > 4) return;
    std::error_code ignored;
    std::filesystem::path folder(engine::UserDataFolder::get());
    if (folder.empty()) return;  // no data folder to write into
    std::filesystem::create_directories(folder, ignored);
    // One file, overwritten each time: the host copies or shares it right away.
    std::string file = (folder / "sewing-pattern.pdf").string();
    // The host is asked only once the file is written, as || stops at the first failure; either
    // failure removes the file.
    if (!writePattern(choices, file).empty() || !SDKManager::onSewingPattern(file))
        std::filesystem::remove(file, ignored);
}

}  // namespace pattern
