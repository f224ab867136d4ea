#pragma once
// The two country codes that the publisher's requests carry, worked out from what the host reports.
#include <string>

// Code A, from the device's two-letter country ("DE" → "de-DE"); "other" for anything not in the
// publisher's table, including lower case and empty text.
std::string countryCodeForCountry(const std::string& country);

// Code B, from the device's language tag ("pt-BR", "zh-Hant-TW", "fr"); "en-US" when nothing matches.
std::string countryCodeForLanguage(const std::string& languageTag);
