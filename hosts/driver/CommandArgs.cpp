/*
 * Checks and converts the words of one script line for a command. A check that fails returns false
 * or no value and leaves the reason in error_.
 */
#include "hosts/driver/CommandArgs.h"

namespace hosts {

bool CommandArgs::count(std::size_t count) {
    if (line_.argCount() == count) return true;
    error_ = "usage: " + usage_;
    return false;
}

std::optional<double> CommandArgs::number(std::size_t index) {
    const std::string& word = line_.arg(index);
    auto value = engine::parseScriptNumber(word);
    if (!value) error_ = "\"" + word + "\" is not a number (usage: " + usage_ + ")";
    return value;
}

// Both ends are allowed: 0 and 3600 pass, 3601 does not. A word that is no number keeps the
// message from number().
std::optional<double> CommandArgs::seconds(std::size_t index) {
    constexpr double kLongest = 3600;
    auto value = number(index);
    if (value && (*value < 0 || *value > kLongest)) {
        error_ = "a time is from 0 to 3600 seconds (usage: " + usage_ + ")";
        return std::nullopt;
    }
    return value;
}

std::optional<engine::Vec2> CommandArgs::point(std::size_t index) {
    auto x = number(index);
    // y is read only when x was a number, so error_ tells of the first bad word.
    auto y = x ? number(index + 1) : std::nullopt;
    if (!y) return std::nullopt;
    return engine::Vec2(float(*x), float(*y));
}

std::optional<NodePath> CommandArgs::path(std::size_t index) {
    return NodePath::parse(line_.arg(index), error_);
}

}  // namespace hosts
