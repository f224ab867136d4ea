#include "hosts/GameSubjects.h"

#include <cmath>
#include <filesystem>

#include "app/effects/IdleHint.h"
#include "app/screens/ScreenManager.h"
#include "engine/audio/AudioExpectations.h"
#include "engine/platform/ScriptRegistry.h"
#include "engine/render/RenderCanvas.h"
#include "engine/ui/Sprite.h"  // the canvas holds its sprite
#include "hosts/PlayStateFields.h"
#include "hosts/driver/ScriptDriver.h"
#include "state/DataManager.h"
#include "workshop/pattern/PlayedPattern.h"

namespace hosts {

namespace {
using engine::ScriptContext;
using engine::ScriptLine;
using engine::ScriptStep;

// `scene N [curtain]`: the scene switcher changes to screen N, as the game's own buttons make it.
ScriptStep parseScene(const ScriptLine& line, std::string& error) {
    const char* usage = "usage: scene N [curtain]";
    std::size_t count = line.argCount();
    auto id = count >= 1 ? engine::parseScriptNumber(line.arg(0)) : std::nullopt;
    bool wellFormed = (count == 1 || (count == 2 && line.arg(1) == "curtain")) && id &&
                      std::floor(*id) == *id && *id >= 0 && *id <= double(SCENE_SHOW);
    if (!wellFormed) {
        error = usage;
        return nullptr;
    }
    return [scene = int(*id), curtain = count == 2](ScriptContext&) {
        ScreenManager::getInstance()->changeScene(scene, curtain);
    };
}

// `state NAME VALUE`: sets a field of the play state.
ScriptStep parseState(const ScriptLine& line, std::string& error) {
    if (line.argCount() != 2) {
        error = "usage: state NAME VALUE";
        return nullptr;
    }
    if (!checkPlayState(line.arg(0), &line.arg(1), error)) return nullptr;
    return [name = line.arg(0), value = line.arg(1)](ScriptContext& context) {
        std::string why;
        if (!writePlayState(name, value, why)) context.fail(why);
    };
}

// `pattern NAME`: writes the current toy's sewing pattern as NAME.pdf into the shots folder.
ScriptStep parsePattern(const ScriptLine& line, std::string& error) {
    if (line.argCount() != 1 || !shotFileName(line.arg(0), ".pdf")) {
        error = "usage: pattern NAME (a plain file name)";
        return nullptr;
    }
    return [name = line.arg(0)](ScriptContext& context) {
        std::string why, folder = context.shotsFolder(why);
        if (!folder.empty())
            why = pattern::writePlayedPattern(
                (std::filesystem::path(folder) / *shotFileName(name, ".pdf")).string());
        if (folder.empty() || !why.empty()) context.fail(why);
    };
}

// `expect saveface X Y CHANNEL OP N`: one channel (r, g, b or a, 0–255, straight alpha) of the saved
// face's pixel under window point (X, Y); the face is captured window-sized when the make-up screen
// is left, so a script reads it after leaving, where the face's nodes have gone.
engine::ExpectProbe parseSaveFace(const std::vector<std::string>& args, std::string& error) {
    static const std::string channels = "rgba";
    auto x = args.size() == 3 ? engine::parseScriptNumber(args[0]) : std::nullopt;
    auto y = args.size() == 3 ? engine::parseScriptNumber(args[1]) : std::nullopt;
    std::size_t channel =
        args.size() == 3 && args[2].size() == 1 ? channels.find(args[2]) : std::string::npos;
    if (!x || !y || channel == std::string::npos) {
        error = "usage: expect saveface X Y r|g|b|a OP N";
        return {};
    }
    return [x = int(std::floor(*x)), y = int(std::floor(*y)), channel](ScriptContext&) {
        engine::RenderCanvas* face = DataManager::getInstance()->getSaveFace();
        if (!face) return engine::ScriptValue::absent("no saved face");
        engine::Image pixels = face->newImage();
        if (x < 0 || y < 0 || x >= pixels.width() || y >= pixels.height())
            return engine::ScriptValue::absent("outside the saved face");
        engine::Color4B c = pixels.pixel(x, pixels.height() - 1 - y);  // rows top first, y up
        const uint8_t values[] = {c.r, c.g, c.b, c.a};
        return engine::ScriptValue::number(values[channel]);
    };
}
// `expect hint == drag`: the idle hand's gesture (none, tap, drag, rub, swipe); `expect hint from PATH
// == true`, `expect hint to PATH == true`: whether it starts at (taps, rubs with, swipes) or ends at
// that node.
engine::ExpectProbe parseHint(const std::vector<std::string>& args, std::string& error) {
    bool end = args.size() == 2 && args[0] == "to";
    if (!args.empty() && !(args.size() == 2 && (end || args[0] == "from"))) {
        error = "usage: expect hint OP GESTURE, expect hint from|to PATH OP true|false";
        return {};
    }
    if (args.empty())
        return [](ScriptContext&) {
            static const char* const names[] = {"none", "tap", "drag", "rub", "swipe"};
            return engine::ScriptValue::text(names[IdleHint::getInstance()->getShown().gesture]);
        };
    return [end, path = args[1]](ScriptContext& context) {
        std::string why;
        engine::Node* node = context.findNode(path, why);
        if (!node) return engine::ScriptValue::absent(why);
        HintAction shown = IdleHint::getInstance()->getShown();
        return engine::ScriptValue::boolean(shown.gesture != HintAction::NONE &&
                                            (end ? shown.to : shown.from) == node);
    };
}
}  // namespace

void registerGameSubjects() {
    engine::registerAudioExpectations();
    auto& subjects = engine::ExpectSubjects::instance();
    // `expect scene == 4`: the screen the scene switcher is on (set when a change starts).
    subjects.add("scene",
                 [](const std::vector<std::string>& args, std::string& error) -> engine::ExpectProbe {
                     if (!args.empty()) {
                         error = "usage: expect scene OP N";
                         return {};
                     }
                     return [](ScriptContext&) {
                         return engine::ScriptValue::number(ScreenManager::getInstance()->currentScene);
                     };
                 });
    // `expect state SelectDoll == 2`: a field of the play state.
    subjects.add("state",
                 [](const std::vector<std::string>& args, std::string& error) -> engine::ExpectProbe {
                     if (args.size() != 1) {
                         error = "usage: expect state NAME OP VALUE";
                         return {};
                     }
                     if (!checkPlayState(args[0], nullptr, error)) return {};
                     return [name = args[0]](ScriptContext&) { return *readPlayState(name); };
                 });
    subjects.add("saveface", parseSaveFace);
    subjects.add("hint", parseHint);
    auto& commands = engine::ScriptCommands::instance();
    commands.add("scene", {parseScene});
    commands.add("state", {parseState});
    commands.add("pattern", {parsePattern});
}

}  // namespace hosts
