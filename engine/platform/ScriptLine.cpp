/*
 * Splits a script line into words, remembering where each begins so the original spacing can be
 * recovered, and parses numbers strictly.
 */
#include "engine/platform/ScriptLine.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

ScriptLine::ScriptLine(int number, std::string_view text) : number_(number) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    text_ = text;
    // Offsets refer to the trimmed text_, not the caller's text: "  tap  a b" gives starts 0, 5
    // and 7, and textFromArg(0) returns "a b".
    for (std::size_t i = 0; i < text_.size();) {
        if (isBlank(text_[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text_.size() && !isBlank(text_[end]))
            ++end;
        starts_.push_back(i);
        words_.push_back(text_.substr(i, end - i));
        i = end;
    }
}

std::string ScriptLine::textFromArg(std::size_t index) const {
    std::size_t word = index + 1;
    return word < starts_.size() ? text_.substr(starts_[word]) : std::string();
}

std::optional<double> parseScriptNumber(std::string_view word) {
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end check refuses "12px", and the finite check refuses "inf" and "nan", which from_chars
    // accepts.
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace engine
