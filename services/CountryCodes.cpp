/*
 * Turns the device's country and language into the publisher's two codes by searching constant
 * tables, with no state kept between calls. The country path tries a special spelling, then the
 * countries passed on as they are, then the language groups. The language path scans a prefix
 * table to its end. Both compare case-sensitively and fall back to a fixed answer.
 */
#include "services/CountryCodes.h"

#include <string_view>
#include <utility>

namespace {
struct LocaleGroup {
    std::string_view language;
    std::string_view countries;  // two-letter codes separated by blanks
};

// Countries whose code A is "<language>-<country>".
constexpr LocaleGroup kLocales[] = {
    {"zh", "CN TW HK MO"},
    {"sq", "AL"},
    {"ar", "DZ BH EG IQ JO KW LB LY MA OM QA SA TN AE YE"},
    {"hy", "AM"},
    {"be", "BY"},
    {"bg", "BG"},
    {"bn", "BD"},
    {"hr", "HR"},
    {"cs", "CZ"},
    {"da", "DK"},
    {"div", "MV"},
    {"nl", "NL"},
    {"en", "AU BZ CB IE JM NZ PH TT GB US ZW"},
    {"et", "EE"},
    {"fo", "FO"},
    {"fa", "IR"},
    {"fr", "FR MC"},
    {"ka", "GE"},
    {"de", "AT DE LI"},
    {"el", "GR"},
    {"he", "IL"},
    {"hu", "HU"},
    {"is", "IS"},
    {"id", "ID"},
    {"it", "IT"},
    {"ja", "JP"},
    {"ko", "KR"},
    {"lv", "LV"},
    {"lt", "LT"},
    {"mk", "MK"},
    {"ms", "BN MY"},
    {"mn", "MN"},
    {"pl", "PL"},
    {"pt", "BR PT"},
    {"ro", "RO"},
    {"sk", "SK"},
    {"sl", "SI"},
    {"es", "AR BO CL CO CR DO EC SV GT HN MX NI PA PY PE PR ES UY VE"},
    {"sw", "KE"},
    {"sv", "SE"},
    {"th", "TH"},
    {"tr", "TR"},
    {"uk", "UA"},
    {"ur", "PK"},
    {"uz", "UZ"},
    {"vi", "VN"},
};
// Countries whose code A is the country code itself.
constexpr std::string_view kPassedOn = "SG IN ZA SY BE CA FI LU CH KZ NO RU";

// Steps by three, two letters and a blank, so it looks only at the start of a code: in "AT DE LI"
// it compares "AT", "DE" and "LI". A list must therefore keep single blanks between its codes.
bool listed(std::string_view countries, std::string_view code) {
    for (std::size_t at = 0; at + 2 <= countries.size(); at += 3)
        if (countries.substr(at, 2) == code) return true;
    return false;
}

// Language prefixes and their code B; longer prefixes are checked later and win.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"zh", "zh-CN"}, {"en", "en-US"}, {"ar", "ar-SA"},    {"fa", "fa-IR"},    {"fr", "fr-FR"},
    {"de", "de-DE"}, {"it", "it-IT"}, {"ja", "ja-JP"},    {"ko", "ko-KR"},    {"ro", "ro-RO"},
    {"es", "es-ES"}, {"th", "th-TH"}, {"tr", "tr-TR"},    {"ur", "ur-PK"},    {"vi", "vi-VN"},
    {"IN", "IN"},    {"RU", "RU"},    {"pt-BR", "pt-BR"}, {"pt-PT", "pt-PT"}, {"zh-Hant", "zh-TW"},
};
}  // namespace

std::string countryCodeForCountry(const std::string& country) {
    if (country.size() != 2) return "other";
    // Afghanistan is the one locale the publisher spells with an underscore.
    if (country == "AF") return "fa_AF";
    // A country found here gets no language part: "CH" stays "CH", while "AT" goes on to the
    // groups and becomes "de-AT".
    if (listed(kPassedOn, country)) return country;
    for (const LocaleGroup& group : kLocales)
        if (listed(group.countries, country)) return std::string(group.language) + "-" + country;
    return "other";
}

// The last matching row wins, so the table's order matters: "zh-Hant-TW" first matches "zh" and
// gives "zh-CN", then "zh-Hant" replaces that with "zh-TW". A bare "pt" matches neither Portuguese
// row and stays "en-US".
std::string countryCodeForLanguage(const std::string& languageTag) {
    std::string_view result = "en-US";
    for (const auto& [prefix, code] : kLanguages)
        if (languageTag.size() >= prefix.size() && languageTag.compare(0, prefix.size(), prefix) == 0)
            result = code;
    return std::string(result);
}
