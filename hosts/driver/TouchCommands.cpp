// wait S · tap X Y · down/move/up X Y · drag X1 Y1 X2 Y2 S · tapnode PATH ·
// dragnode PATH X Y S · dragnode PATH PATH2 S · key back
#include <algorithm>
#include <functional>

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/platform/ScriptRegistry.h"
#include "hosts/driver/BuiltinCommands.h"
#include "hosts/driver/CommandArgs.h"
#include "hosts/driver/NodeFacts.h"

namespace hosts {

namespace {
using engine::ScriptContext;
using engine::ScriptLine;
using engine::ScriptStep;
using engine::Vec2;

void tapAt(ScriptContext& context, Vec2 at) {
    if (!context.fingerDown(at)) return;
    context.runFrames(1);
    context.fingerUp(at);
}

// Down, one frame, then a move every frame so the finger reaches `to` after `seconds`, then up.
void dragAlong(ScriptContext& context, Vec2 from, Vec2 to, double seconds) {
    if (!context.fingerDown(from)) return;
    context.runFrames(1);
    int frames = std::max(1, ScriptContext::framesIn(seconds));
    for (int i = 1; i <= frames; ++i) {
        if (!context.fingerMove(from + (to - from) * (float(i) / float(frames)))) return;
        context.runFrames(1);
    }
    context.fingerUp(to);
}

// The world centre of the node a tap or drag starts on; nothing (and the line fails) when the node is
// missing or not shown.
std::optional<Vec2> shownCentre(ScriptContext& context, const NodePath& path) {
    std::string why;
    engine::Node* node = context.findNode(path.text(), why);
    if (!node) {
        context.fail(why);
        return std::nullopt;
    }
    if (!isShown(*node)) {
        context.fail("\"" + path.text() + "\" is hidden (itself or an ancestor)");
        return std::nullopt;
    }
    return worldCentre(*node);
}

// Where a dragnode ends: a point, or the centre of a second node (which may be hidden).
using DragTarget = std::function<std::optional<Vec2>(ScriptContext&)>;

ScriptStep parseWait(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, "wait SECONDS");
    auto seconds = args.count(1) ? args.seconds(0) : std::nullopt;
    if (!seconds) return nullptr;
    return
        [frames = ScriptContext::framesIn(*seconds)](ScriptContext& context) { context.runFrames(frames); };
}

// The commands that act at one point: `NAME X Y`.
template <void (*act)(ScriptContext&, Vec2)>
ScriptStep parsePointCommand(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, line.command() + " X Y");
    auto at = args.count(2) ? args.point(0) : std::nullopt;
    if (!at) return nullptr;
    return [at = *at](ScriptContext& context) { act(context, at); };
}

void down(ScriptContext& context, Vec2 at) {
    context.fingerDown(at);
}
void move(ScriptContext& context, Vec2 at) {
    context.fingerMove(at);
}
void up(ScriptContext& context, Vec2 at) {
    context.fingerUp(at);
}

ScriptStep parseDrag(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, "drag X1 Y1 X2 Y2 SECONDS");
    if (!args.count(5)) return nullptr;
    auto from = args.point(0);
    auto to = from ? args.point(2) : std::nullopt;
    auto seconds = to ? args.seconds(4) : std::nullopt;
    if (!seconds) return nullptr;
    return [from = *from, to = *to, seconds = *seconds](ScriptContext& context) {
        dragAlong(context, from, to, seconds);
    };
}

ScriptStep parseTapNode(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, "tapnode PATH");
    auto path = args.count(1) ? args.path(0) : std::nullopt;
    if (!path) return nullptr;
    return [path = *path](ScriptContext& context) {
        if (auto at = shownCentre(context, path)) tapAt(context, *at);
    };
}

ScriptStep parseDragNode(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, "dragnode PATH X Y SECONDS | dragnode PATH PATH2 SECONDS");
    if (line.argCount() != 3 && !args.count(4)) return nullptr;
    auto path = args.path(0);
    if (!path) return nullptr;
    DragTarget target;
    if (line.argCount() == 4) {
        auto at = args.point(1);
        if (!at) return nullptr;
        target = [at = *at](ScriptContext&) { return std::optional(at); };
    } else {
        auto targetPath = args.path(1);
        if (!targetPath) return nullptr;
        target = [targetPath = *targetPath](ScriptContext& context) -> std::optional<Vec2> {
            std::string why;
            engine::Node* node = context.findNode(targetPath.text(), why);
            if (!node) context.fail("the drag's target: " + why);
            return node ? std::optional(worldCentre(*node)) : std::nullopt;
        };
    }
    auto seconds = args.seconds(line.argCount() - 1);
    if (!seconds) return nullptr;
    return [path = *path, target, seconds = *seconds](ScriptContext& context) {
        auto from = shownCentre(context, path);
        auto to = from ? target(context) : std::nullopt;
        if (to) dragAlong(context, *from, *to, seconds);
    };
}

ScriptStep parseKey(const ScriptLine& line, std::string& error) {
    if (line.argCount() != 1 || line.arg(0) != "back") {
        error = "usage: key back";
        return nullptr;
    }
    return [](ScriptContext&) {
        auto& events = engine::Director::getInstance()->getEventDispatcher();
        events.keyPressed(engine::kKeyBack);
        events.keyReleased(engine::kKeyBack);
    };
}
}  // namespace

void registerTouchCommands() {
    auto& commands = engine::ScriptCommands::instance();
    commands.add("wait", {parseWait, false});
    commands.add("tap", {parsePointCommand<tapAt>});
    commands.add("down", {parsePointCommand<down>});
    commands.add("move", {parsePointCommand<move>});
    commands.add("up", {parsePointCommand<up>});
    commands.add("drag", {parseDrag});
    commands.add("tapnode", {parseTapNode});
    commands.add("dragnode", {parseDragNode});
    commands.add("key", {parseKey});
}

}  // namespace hosts
