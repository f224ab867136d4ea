#pragma once
// One line of a headless driver script, split into words at spaces and tabs.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScriptLine {
public:
    ScriptLine(int number, std::string_view text);

    int number() const { return number_; }
    // The line without its surrounding white space.
    const std::string& text() const { return text_; }
    // Blank lines and lines starting with '#' hold no command.
    bool isCommand() const { return !words_.empty() && words_.front().front() != '#'; }
    const std::string& command() const { return words_.front(); }
    // The words after the command.
    std::vector<std::string> args() const { return {words_.begin() + 1, words_.end()}; }
    const std::string& arg(std::size_t index) const { return words_.at(index + 1); }
    std::size_t argCount() const { return words_.empty() ? 0 : words_.size() - 1; }
    // The text from argument `index` to the end of the line, inner spaces kept ("" past the end).
    std::string textFromArg(std::size_t index) const;

private:
    int number_;
    std::string text_;
    std::vector<std::string> words_;
    std::vector<std::size_t> starts_;  // where each word begins in text_
};

// A finite decimal number ("12", "-0.5", "1e3"); nothing else, not even trailing characters.
std::optional<double> parseScriptNumber(std::string_view word);

}  // namespace engine
