// wait S · wait net S · tap X Y · down/move/up X Y · down2/move2/up2 X Y · drag X1 Y1 X2 Y2 S ·
// tapnode PATH · downnode PATH · dragnode PATH X Y S · dragnode PATH PATH2 S · dragtip PATH FX FY TARGET… ·
// key back
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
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

constexpr int kFirst = 0, kSecond = 1;
// How far the finger goes between two frames while it guides a tool's tip: short enough that the
// hit tests of every move see each target it crosses, as a real finger's would.
constexpr float kFingerStep = 10;
// A tip that has not reached its target after this many frames never will.
constexpr int kMostTipFrames = 60 * 60;

void tapAt(ScriptContext& context, Vec2 at) {
    if (!context.fingerDown(at, kFirst)) return;
    context.runFrames(1);
    context.fingerUp(at, kFirst);
}

// Down, one frame, then a move every frame so the finger reaches `to` after `seconds`, then up.
void dragAlong(ScriptContext& context, Vec2 from, Vec2 to, double seconds) {
    if (!context.fingerDown(from, kFirst)) return;
    context.runFrames(1);
    int frames = std::max(1, ScriptContext::framesIn(seconds));
    for (int i = 1; i <= frames; ++i) {
        if (!context.fingerMove(from + (to - from) * (float(i) / float(frames)), kFirst)) return;
        context.runFrames(1);
    }
    context.fingerUp(to, kFirst);
}

// Where the dragged copy's working tip is relative to the finger: the fractions of the copy's size
// times its scale (nothing while no copy "drop_view" shows).
Vec2 tipOffset(ScriptContext& context, Vec2 fractions) {
    std::string why;
    engine::Node* copy = context.findNode("//drop_view", why);
    if (!copy) return {};
    engine::Size size = copy->getContentSize();
    return {fractions.x * size.width * copy->getScaleX(), fractions.y * size.height * copy->getScaleY()};
}

// Down at `from`; then the finger moves, one step of at most kFingerStep a frame, so that the tip
// comes to each target's centre in turn (the copy may still be growing: the step is aimed afresh
// every frame); then up where it ends.
void dragTip(ScriptContext& context, Vec2 from, Vec2 fractions, const std::vector<NodePath>& targets) {
    if (!context.fingerDown(from, kFirst)) return;
    context.runFrames(1);
    Vec2 finger = from;
    int frames = 0;
    for (const NodePath& target : targets) {
        std::string why;
        engine::Node* node = context.findNode(target.text(), why);
        if (!node) {
            context.fail("the tip's target: " + why);
            return;
        }
        Vec2 aim = worldCentre(*node);
        for (;;) {
            Vec2 gap = aim - tipOffset(context, fractions) - finger;
            float length = std::hypot(gap.x, gap.y);
            if (length < 0.5f) break;
            finger += length <= kFingerStep ? gap : gap * (kFingerStep / length);
            if (!context.fingerMove(finger, kFirst)) return;
            context.runFrames(1);
            if (++frames > kMostTipFrames) {
                context.fail("the tip never reached \"" + target.text() + "\"");
                return;
            }
        }
    }
    context.fingerUp(finger, kFirst);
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

// Real time, at most `limit` seconds, until no HTTP request is in flight; each reply is handled as it
// arrives, and the virtual clock stands still.
void waitForNetwork(double limit) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    engine::HttpClient& http = engine::HttpClient::instance();
    while (true) {
        engine::MainThread::instance().drain();
        if (http.inFlight() == 0 || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

ScriptStep parseWait(const ScriptLine& line, std::string& error) {
    if (line.argCount() >= 1 && line.arg(0) == "net") {
        CommandArgs args(line, error, "wait net SECONDS");
        auto limit = args.count(2) ? args.seconds(1) : std::nullopt;
        if (!limit) return nullptr;
        return [limit = *limit](ScriptContext&) { waitForNetwork(limit); };
    }
    CommandArgs args(line, error, "wait SECONDS | wait net SECONDS");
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

template <int finger>
void down(ScriptContext& context, Vec2 at) {
    context.fingerDown(at, finger);
}
template <int finger>
void move(ScriptContext& context, Vec2 at) {
    context.fingerMove(at, finger);
}
template <int finger>
void up(ScriptContext& context, Vec2 at) {
    context.fingerUp(at, finger);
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

// The finger goes down on the node's world centre and stays there for the lines after it (`move`,
// `expect`, `up`), so a script can look at what a held touch does.
ScriptStep parseDownNode(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, "downnode PATH");
    auto path = args.count(1) ? args.path(0) : std::nullopt;
    if (!path) return nullptr;
    return [path = *path](ScriptContext& context) {
        if (auto at = shownCentre(context, path)) context.fingerDown(*at, kFirst);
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

ScriptStep parseDragTip(const ScriptLine& line, std::string& error) {
    CommandArgs args(line, error, "dragtip PATH FX FY TARGET [TARGET...]");
    if (line.argCount() < 4) {
        error = "usage: dragtip PATH FX FY TARGET [TARGET...]";
        return nullptr;
    }
    auto path = args.path(0);
    auto fractions = path ? args.point(1) : std::nullopt;
    if (!fractions) return nullptr;
    std::vector<NodePath> targets;
    for (std::size_t i = 3; i < line.argCount(); ++i) {
        auto target = args.path(i);
        if (!target) return nullptr;
        targets.push_back(*target);
    }
    return [path = *path, fractions = *fractions, targets](ScriptContext& context) {
        if (auto from = shownCentre(context, path)) dragTip(context, *from, fractions, targets);
    };
}

ScriptStep parseKey(const ScriptLine& line, std::string& error) {
    if (line.argCount() != 1 || (line.arg(0) != "back" && line.arg(0) != "p")) {
        error = "usage: key back|p";
        return nullptr;
    }
    int key = line.arg(0) == "back" ? engine::kKeyBack : engine::kKeyP;
    return [key](ScriptContext&) {
        auto& events = engine::Director::getInstance()->getEventDispatcher();
        events.keyPressed(key);
        events.keyReleased(key);
    };
}
}  // namespace

void registerTouchCommands() {
    auto& commands = engine::ScriptCommands::instance();
    commands.add("wait", {parseWait, false});
    commands.add("tap", {parsePointCommand<tapAt>});
    commands.add("down", {parsePointCommand<down<kFirst>>});
    commands.add("move", {parsePointCommand<move<kFirst>>});
    commands.add("up", {parsePointCommand<up<kFirst>>});
    commands.add("down2", {parsePointCommand<down<kSecond>>});
    commands.add("move2", {parsePointCommand<move<kSecond>>});
    commands.add("up2", {parsePointCommand<up<kSecond>>});
    commands.add("dragtip", {parseDragTip});
    commands.add("drag", {parseDrag});
    commands.add("tapnode", {parseTapNode});
    commands.add("downnode", {parseDownNode});
    commands.add("dragnode", {parseDragNode});
    commands.add("key", {parseKey});
}

}  // namespace hosts
