/*
 * Splits a POSIX locale name into checked parts of uniform case. messagesLocale() picks a name
 * from the environment, parseLocale() cuts one up, and languageTag() joins the parts again.
 * Nothing here reports an error: a part that does not pass its check stays empty.
 */
#include "hosts/desktop/DesktopLocale.h"

#include <algorithm>
#include <cctype>

namespace hosts {

namespace {
// The cast matters: the <cctype> functions are undefined for most negative values, which a plain
// char may hold.
bool allOf(std::string_view text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(),
                       [test](char c) { return test(static_cast<unsigned char>(c)); });
}

std::string changeCase(std::string_view text, int (*to)(int)) {
    std::string out;
    for (char c : text)
        out += char(to(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string LocaleParts::languageTag() const {
    if (language.empty() || territory.empty()) return language;
    return language + "-" + territory;
}

LocaleParts parseLocale(std::string_view locale) {
    // Codeset and modifier go first: "sr_RS@latin" becomes "sr_RS". With neither, find_first_of
    // gives npos and the whole text stays.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::size_t underscore = locale.find('_');
    std::string_view language = locale.substr(0, underscore);
    std::string_view territory = underscore == std::string_view::npos ? "" : locale.substr(underscore + 1);

    LocaleParts parts;
    if ((language.size() == 2 || language.size() == 3) && allOf(language, std::isalpha))
        parts.language = changeCase(language, std::tolower);
    // Territories are two letters, or three digits for a region ("es_419").
    bool isTerritory = (territory.size() == 2 && allOf(territory, std::isalpha)) ||
                       (territory.size() == 3 && allOf(territory, std::isdigit));
    // A territory counts only beside a valid language: "_CN" leaves both empty.
    if (!parts.language.empty() && isTerritory) parts.territory = changeCase(territory, std::toupper);
    return parts;
}

std::string messagesLocale(const std::function<const char*(const char*)>& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        // A variable set to the empty string counts as unset, so the next name is tried.
        if (value && *value) return value;
    }
    return {};
}

}  // namespace hosts
