/*
 * Keeps two process-wide tables, created on first use, that map names to script commands and
 * expectation subjects.
 */
#include "engine/platform/ScriptRegistry.h"

namespace engine {

namespace {
template <class Map>
auto* lookup(const Map& map, const std::string& name) {
    // Uses find rather than operator[], which would insert an empty entry for an unknown name. The
    // returned pointer stays valid as other names are added, since map nodes do not move.
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

ScriptCommands& ScriptCommands::instance() {
    static ScriptCommands commands;
    return commands;
}

void ScriptCommands::add(const std::string& name, ScriptCommand command) {
    commands_[name] = std::move(command);
}

const ScriptCommand* ScriptCommands::find(const std::string& name) const {
    return lookup(commands_, name);
}

ExpectSubjects& ExpectSubjects::instance() {
    static ExpectSubjects subjects;
    return subjects;
}

void ExpectSubjects::add(const std::string& name, ExpectSubject subject) {
    subjects_[name] = std::move(subject);
}

const ExpectSubject* ExpectSubjects::find(const std::string& name) const {
    return lookup(subjects_, name);
}

}  // namespace engine
