#include "hosts/monkey/MonkeyMoves.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "hosts/driver/NodeFacts.h"

namespace hosts {

namespace {
using engine::Node;
using engine::Vec2;

engine::Director* director() {
    return engine::Director::getInstance();
}

// The screens there are (3 is an id without one), with the toy the workshop screens build.
constexpr std::array kScreens{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

bool onWindow(Vec2 at) {
    engine::Size win = director()->getWinSize();
    return at.x >= 0 && at.y >= 0 && at.x < win.width && at.y < win.height;
}

// Shown nodes with an area whose centre is on the window: what a child's finger goes for.
void collectTargets(Node& node, std::vector<Node*>& targets) {
    if (!node.isVisible()) return;
    engine::Size size = node.getContentSize();
    if (size.width > 0 && size.height > 0 && node.getName() != "grayLayer" && onWindow(worldCentre(node)))
        targets.push_back(&node);
    for (Node* child : node.getChildren())
        collectTargets(*child, targets);
}

// The exit dialog's exit button ends the game, which would end the run: the monkey keeps off it,
// where it is and where it comes to rest (the dialog slides in from the side to x = 0).
bool onExitButton(Vec2 at) {
    Node* scene = director()->getRunningScene();
    Node* dialog = scene ? scene->getChildByName("tuichu") : nullptr;
    Node* root = dialog ? dialog->getChildByName("root") : nullptr;
    Node* panel = root ? root->getChildByName("tuichu") : nullptr;
    Node* button = panel ? panel->getChildByName("tuichu") : nullptr;
    if (!button) return false;
    engine::Size size = button->getContentSize();
    Vec2 a = button->convertToWorldSpace({0, 0}), b = button->convertToWorldSpace({size.width, size.height});
    // A margin, as the finger's point may move a little before it goes up.
    constexpr float kMargin = 20;
    for (Vec2 shift : {Vec2{}, dialog->getPosition()}) {
        Vec2 low = Vec2{std::min(a.x, b.x), std::min(a.y, b.y)} - shift;
        Vec2 high = Vec2{std::max(a.x, b.x), std::max(a.y, b.y)} - shift;
        if (at.x >= low.x - kMargin && at.x <= high.x + kMargin && at.y >= low.y - kMargin &&
            at.y <= high.y + kMargin)
            return true;
    }
    return false;
}

std::string number(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
}  // namespace

std::string pointText(Vec2 at) {
    return number(at.x, 1) + " " + number(at.y, 1);
}

std::string MonkeyMoves::seconds(double low, double high) {
    return number(between(low, high), 2);
}

Vec2 MonkeyMoves::anywhere() {
    engine::Size win = director()->getWinSize();
    return {float(between(0, win.width)), float(between(0, win.height))};
}

std::optional<Vec2> MonkeyMoves::touchPoint() {
    // Bounded: on a window the exit button covers whole there is no such point.
    for (int attempt = 0; attempt < kTouchPointTries; ++attempt) {
        Vec2 at = anywhere();
        if (chance(0.7)) {
            std::vector<Node*> targets;
            if (Node* scene = director()->getRunningScene()) collectTargets(*scene, targets);
            if (!targets.empty()) at = worldCentre(*targets[below(unsigned(targets.size()))]);
        }
        if (!onExitButton(at)) return at;
    }
    return std::nullopt;
}

std::string MonkeyMoves::tap() {
    auto at = touchPoint();
    return at ? "tap " + pointText(*at) + "\n" : "";
}

// A drag from something shown to anywhere, or to something else shown (a tool to its target, an
// item out of its list), fast or slow.
std::string MonkeyMoves::drag() {
    auto from = touchPoint();
    auto to = chance(0.5) ? std::optional(anywhere()) : touchPoint();
    if (!from || !to) return "";
    return "drag " + pointText(*from) + " " + pointText(*to) + " " + seconds(0.05, 2) + "\n";
}

std::string MonkeyMoves::longPress() {
    auto point = touchPoint();
    if (!point) return "";
    std::string at = pointText(*point);
    return "down " + at + "\nwait " + seconds(0.4, 3) + "\nup " + at + "\n";
}

std::string MonkeyMoves::twoFingers() {
    auto first = touchPoint(), second = touchPoint();
    if (!first || !second) return "";
    Vec2 a = *first, b = *second;
    std::string text =
        "down " + pointText(a) + "\nwait " + seconds(0, 0.3) + "\ndown2 " + pointText(b) + "\n";
    text += "move2 " + pointText(anywhere()) + "\nmove " + pointText(anywhere()) + "\nwait " +
            seconds(0, 0.5) + "\n";
    Vec2 endA = anywhere(), endB = anywhere();
    if (chance(0.5)) return text + "up " + pointText(endA) + "\nup2 " + pointText(endB) + "\n";
    return text + "up2 " + pointText(endB) + "\nup " + pointText(endA) + "\n";
}

std::string MonkeyMoves::hostEvent() {
    static constexpr std::array kEvents{"video-ready", "video-complete", "video-closed", "banner-loaded"};
    return std::string("host ") + kEvents[below(kEvents.size())] + "\n";
}

// Away and back: at a quiet moment, in the middle of a drag, or under a curtain.
std::string MonkeyMoves::background(bool mayJump) {
    std::string before;
    switch (mayJump ? below(3) : below(2)) {
        case 0:
            break;
        case 1:
            if (auto at = touchPoint())
                before = "down " + pointText(*at) + "\nwait " + seconds(0, 0.5) + "\nmove " +
                         pointText(anywhere()) + "\n";
            break;
        default:
            before = "scene " + std::to_string(kScreens[below(kScreens.size())]) + " curtain\nwait " +
                     seconds(0, 3.2) + "\n";
            break;
    }
    return before + "app background\nwait " + seconds(0, 3) + "\napp foreground\n";
}

// Any screen, at once or under the curtain, with any of the four toys.
std::string MonkeyMoves::jump() {
    return "state SelectDoll " + std::to_string(1 + below(4)) + "\nscene " +
           std::to_string(kScreens[below(kScreens.size())]) + (chance(0.5) ? " curtain" : "") + "\n";
}

std::string MonkeyMoves::next(bool mayJump) {
    std::string event = pick(mayJump);
    // A touch with nowhere to go becomes a short wait.
    return event.empty() ? "wait " + seconds(0.02, 0.6) + "\n" : event;
}

std::string MonkeyMoves::pick(bool mayJump) {
    unsigned roll = below(100);
    if (roll < 30) return tap();
    if (roll < 50) return drag();
    if (roll < 56) return longPress();
    if (roll < 60) return twoFingers();
    if (roll < 66) return "key back\n";
    if (roll < 72) return hostEvent();
    if (roll < 75) return background(mayJump);
    if (roll < 78) return mayJump ? jump() : tap();
    if (roll < 92) return "wait " + seconds(0.02, 0.6) + "\n";
    return "wait " + seconds(0.6, 4) + "\n";
}

std::string MonkeyMoves::leave(Node& popup, int attempt) {
    if (attempt == 0) return "key back\nwait 1\n";
    if (attempt == 1) return "host video-closed\nwait 1\n";
    std::vector<Node*> parts;
    collectTargets(popup, parts);
    std::erase_if(parts, [](Node* part) { return onExitButton(worldCentre(*part)); });
    std::size_t index = std::size_t(attempt - 2);
    if (index >= parts.size()) return "";
    return "tap " + pointText(worldCentre(*parts[index])) + "\nwait 1\n";
}

}  // namespace hosts
