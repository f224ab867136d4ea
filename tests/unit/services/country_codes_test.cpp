// The two country codes of the publisher's requests.
#include <gtest/gtest.h>

#include "services/CountryCodes.h"

namespace {

TEST(CountryCodeA, TableCases) {
    struct Case {
        const char* country;
        const char* code;
    };
    // Answers come in three shapes: language and country with a hyphen, the underscore of AF, and
    // the bare country for ZA, RU and NO. The lookup needs the whole code in capitals, so "de",
    // "D" and "DEU" all end at "other".
    for (Case c : {Case{"DE", "de-DE"}, Case{"AF", "fa_AF"}, Case{"IR", "fa-IR"}, Case{"MV", "div-MV"},
                   Case{"ZA", "ZA"},    Case{"RU", "RU"},    Case{"CN", "zh-CN"}, Case{"MO", "zh-MO"},
                   Case{"CB", "en-CB"}, Case{"ZW", "en-ZW"}, Case{"YE", "ar-YE"}, Case{"VE", "es-VE"},
                   Case{"SI", "sl-SI"}, Case{"BN", "ms-BN"}, Case{"NO", "NO"},    Case{"VN", "vi-VN"},
                   Case{"XX", "other"}, Case{"", "other"},   Case{"de", "other"}, Case{"DEU", "other"},
                   Case{"D", "other"}}) {
        EXPECT_EQ(countryCodeForCountry(c.country), c.code) << '"' << c.country << '"';
    }
}

// Every two-letter code in the table, and no other, gives something but "other"; a locale keeps
// the country it was made from.
TEST(CountryCodeA, TheTableHoldsExactly109Countries) {
    int listed = 0;
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            std::string country{a, b};
            std::string code = countryCodeForCountry(country);
            if (code == "other") continue;
            ++listed;
            // Both checks count from the end because the language part varies in length: "div-MV"
            // has 6 characters, so its country starts at 4 and its hyphen sits at 3.
            EXPECT_EQ(code.substr(code.size() - 2), country);
            EXPECT_TRUE(code.size() == 2 || code[code.size() - 3] == '-' || code == "fa_AF") << code;
        }
    }
    EXPECT_EQ(listed, 109);
}

TEST(CountryCodeB, LanguageTagCases) {
    struct Case {
        const char* tag;
        const char* code;
    };
    // "zh" and "zh-Han" give zh-CN, while the full script part "Hant" gives zh-TW even with HK
    // behind it. Portuguese needs its country, since "pt" alone falls back to en-US, and case
    // counts: "IN" is answered with itself, "in" with the fallback.
    for (Case c : {Case{"pt-BR", "pt-BR"}, Case{"pt-PT-x", "pt-PT"}, Case{"pt", "en-US"}, Case{"zh", "zh-CN"},
                   Case{"zh-Hans-CN", "zh-CN"}, Case{"zh-Hant", "zh-TW"}, Case{"zh-Hant-HK", "zh-TW"},
                   Case{"zh-Han", "zh-CN"}, Case{"", "en-US"}, Case{"e", "en-US"}, Case{"en-GB", "en-US"},
                   Case{"fa", "fa-IR"}, Case{"ur-IN", "ur-PK"}, Case{"IN", "IN"}, Case{"in", "en-US"},
                   Case{"RU", "RU"}, Case{"ru", "en-US"}, Case{"ko_KR", "ko-KR"}, Case{"sw", "en-US"}}) {
        EXPECT_EQ(countryCodeForLanguage(c.tag), c.code) << '"' << c.tag << '"';
    }
}

}  // namespace
