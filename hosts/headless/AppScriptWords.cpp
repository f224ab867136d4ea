/*
 * Adds the script command `app`. Its words are checked while the script is read, and the step it
 * returns calls the app delegate when that line runs.
 */
#include "hosts/headless/AppScriptWords.h"

#include "app/AppDelegate.h"
#include "engine/platform/ScriptRegistry.h"

namespace hosts {

void registerAppScriptWords(AppDelegate& app) {
    engine::ScriptCommands::instance().add(
        "app", {[&app](const engine::ScriptLine& line, std::string& error) -> engine::ScriptStep {
            bool background = line.argCount() == 1 && line.arg(0) == "background";
            if (!background && !(line.argCount() == 1 && line.arg(0) == "foreground")) {
                error = "usage: app background|foreground";
                return nullptr;
            }
            if (background)
                return [&app](engine::ScriptContext& context) {
                    // Cancelled first, so the touches have ended by the time the app is told it
                    // goes to the background.
                    context.cancelFingers();
                    app.applicationDidEnterBackground();
                };
            return [&app](engine::ScriptContext&) { app.applicationWillEnterForeground(); };
        }});
}

}  // namespace hosts
