#pragma once
// The headless driver's extension points. Script commands ("tap", "host", "show"…) and expectation
// subjects ("expect scene == 4") are looked up here by their first word, so a part of the game adds
// its own by registering from code that runs before the script is read (its set-up during the
// game's launch). Registering a name again replaces the earlier entry.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/ScriptContext.h"
#include "engine/platform/ScriptLine.h"
#include "engine/platform/ScriptValue.h"

namespace engine {

// What a command does when its line runs.
using ScriptStep = std::function<void(ScriptContext&)>;

struct ScriptCommand {
    // Checks the line's arguments before anything runs; returns the step, or an empty function and
    // `error` when the line is malformed.
    std::function<ScriptStep(const ScriptLine& line, std::string& error)> parse;
    // The driver runs one frame after every step, unless the command keeps time itself ("wait").
    bool frameAfter = true;
};

class ScriptCommands {
public:
    static ScriptCommands& instance();
    void add(const std::string& name, ScriptCommand command);
    const ScriptCommand* find(const std::string& name) const;

private:
    std::map<std::string, ScriptCommand> commands_;
};

// Reads the value an expectation compares, when its line runs.
using ExpectProbe = std::function<ScriptValue(ScriptContext&)>;
// `expect NAME ARGS… OP VALUE`: given ARGS (the words between the name and the operator), returns the
// probe, or an empty function and `error` when the arguments are malformed.
using ExpectSubject = std::function<ExpectProbe(const std::vector<std::string>& args, std::string& error)>;

// Subjects take precedence over node paths: a registered name is never read as a path.
class ExpectSubjects {
public:
    static ExpectSubjects& instance();
    void add(const std::string& name, ExpectSubject subject);
    const ExpectSubject* find(const std::string& name) const;

private:
    std::map<std::string, ExpectSubject> subjects_;
};

}  // namespace engine
