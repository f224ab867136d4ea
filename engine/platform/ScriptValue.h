#pragma once
// What an expectation reads from the game: a number, a text, or nothing (and why not).
#include <string>

namespace engine {

struct ScriptValue {
    enum class Kind { Absent, Number, Text };

    static ScriptValue number(double n) { return {Kind::Number, n, {}}; }
    static ScriptValue text(std::string t) { return {Kind::Text, 0, std::move(t)}; }
    // Truth values read as the texts "true" and "false".
    static ScriptValue boolean(bool b) { return text(b ? "true" : "false"); }
    static ScriptValue absent(std::string why) { return {Kind::Absent, 0, std::move(why)}; }

    // The value as a failure message shows it.
    std::string describe() const;

    Kind kind = Kind::Absent;
    double value = 0;
    std::string str;  // the text, or why there is no value
};

}  // namespace engine
