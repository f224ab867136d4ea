#pragma once
// The device language and country as the Android host reports them, read from the desktop's POSIX
// locale ("zh_CN.UTF-8" → language "zh-CN", country "CN").
#include <functional>
#include <string>
#include <string_view>

namespace hosts {

struct LocaleParts {
    std::string language;   // lower case, "" when the locale names none ("C", "POSIX")
    std::string territory;  // upper case, "" when the locale has none
    // "zh-CN", or just "zh" without a territory.
    std::string languageTag() const;
};

// language[_territory][.codeset][@modifier]; a part that is not letters of the usual length is dropped.
LocaleParts parseLocale(std::string_view locale);

// The locale that decides the language of messages: the first set of LC_ALL, LC_MESSAGES, LANG.
std::string messagesLocale(const std::function<const char*(const char*)>& environment);

}  // namespace hosts
