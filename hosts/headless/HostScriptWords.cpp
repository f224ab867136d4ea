/*
 * Connects scripts to the simulated host in both directions: the `host` command delivers an event
 * to the game, and the `host` expectation reads back the calls the game made. Both check their
 * words while the script is read and return a function that does the work later. The expectation
 * looks in the shared log each time it is evaluated, so it sees the calls made up to then.
 */
#include "hosts/headless/HostScriptWords.h"

#include <map>

#include "engine/platform/ScriptRegistry.h"
#include "hosts/bridge/HostMethods.h"

namespace hosts {

namespace {
const std::map<std::string, HostEvent>& hostEvents() {
    // One static map, because parseHost compares iterators obtained from separate calls of this
    // function.
    static const std::map<std::string, HostEvent> events = {
        {"video-ready", HostEvent::RewardVideoSuccess},
        {"video-complete", HostEvent::RewardVideoCloseComplete},
        {"video-closed", HostEvent::RewardVideoClose},
        {"banner-loaded", HostEvent::BannerSuccess},
    };
    return events;
}

engine::ScriptStep parseHost(const engine::ScriptLine& line, std::string& error) {
    // A wrong number of words yields end(), the same as an unknown event, so one error message
    // covers both.
    auto event = line.argCount() == 1 ? hostEvents().find(line.arg(0)) : hostEvents().end();
    if (event == hostEvents().end()) {
        error = "usage: host video-ready|video-complete|video-closed|banner-loaded";
        return nullptr;
    }
    return [event = event->second](engine::ScriptContext&) { HostChannel::deliver(event); };
}
}  // namespace

void registerHostScriptWords(std::shared_ptr<const HostCallLog> log) {
    engine::ScriptCommands::instance().add("host", {parseHost});
    engine::ExpectSubjects::instance().add(
        "host", [log](const std::vector<std::string>& args, std::string& error) -> engine::ExpectProbe {
            if (args.size() != 2 || (args[0] != "calls" && args[0] != "last")) {
                error = "usage: expect host calls METHOD OP N | expect host last METHOD OP TEXT";
                return nullptr;
            }
            // A misspelt method would be called never, and pass every "== 0".
            if (!hostMethodSignature(args[1])) {
                error = "\"" + args[1] + "\" is not a host method";
                return nullptr;
            }
            // `last` yields text and `calls` a number. A call that was attempted but not performed
            // raises `calls` and leaves `last` as it was.
            if (args[0] == "last")
                return [log, method = args[1]](engine::ScriptContext&) {
                    return engine::ScriptValue::text(log->lastArgs(method));
                };
            return [log, method = args[1]](engine::ScriptContext&) {
                return engine::ScriptValue::number(log->count(method));
            };
        });
}

}  // namespace hosts
