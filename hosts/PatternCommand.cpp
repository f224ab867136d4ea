/*
 * Turns the command-line options into one call of the pattern writer and its reply into an exit
 * status: an empty reply means the file was written, any other text is the reason for failing.
 */
#include "hosts/PatternCommand.h"

#include <cstdlib>
#include <string>

#include "hosts/desktop/DesktopLocale.h"
#include "services/language/LanguageManager.h"
#include "workshop/pattern/PatternWords.h"
#include "workshop/pattern/SewingPattern.h"

namespace hosts {

int runSewingPattern(const HostOptions& options, std::ostream& out, std::ostream& err) {
    LocaleParts locale = parseLocale(messagesLocale(std::getenv));
    // Language and country fall back separately, so a given language can go with the locale's
    // country, which picks the paper.
    std::string language = options.language.value_or(locale.languageTag());
    std::string country = options.country.value_or(locale.territory);
    pattern::ToyChoices choices;
    // Dereferenced unchecked: call this only with sewingPattern set.
    choices.animal = *options.sewingPattern;
    choices.colour = options.colour;
    choices.fabricPattern = options.fabricPattern;
    std::string file = options.patternFile.empty()
                           ? "quiltora-pattern-" + std::to_string(choices.animal) + ".pdf"
                           : options.patternFile;
    std::string problem =
        pattern::writeSewingPattern(options.assetsFolder, choices, pattern::paperFor(country),
                                    LanguageManager::getLanguageOfTag(language), file);
    if (!problem.empty()) {
        err << problem << '\n';
        return 1;
    }
    out << file << '\n';
    return 0;
}

}  // namespace hosts
