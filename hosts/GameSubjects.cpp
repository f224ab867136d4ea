#include "hosts/GameSubjects.h"

#include "app/screens/ScreenManager.h"
#include "engine/audio/AudioExpectations.h"
#include "engine/platform/ScriptRegistry.h"

namespace hosts {

void registerGameSubjects() {
    engine::registerAudioExpectations();
    // `expect scene == 4`: the screen the scene switcher is on (set when a change starts).
    engine::ExpectSubjects::instance().add(
        "scene", [](const std::vector<std::string>& args, std::string& error) -> engine::ExpectProbe {
            if (!args.empty()) {
                error = "usage: expect scene OP N";
                return {};
            }
            return [](engine::ScriptContext&) {
                return engine::ScriptValue::number(ScreenManager::getInstance()->currentScene);
            };
        });
}

}  // namespace hosts
