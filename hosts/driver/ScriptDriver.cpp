/*
 * Reads a script in full, then plays it against the running game. read turns each command line
 * into a step, and run calls the steps in order with the driver itself as their context, through
 * which they find nodes, move fingers, step frames, save pictures and record results. A failed
 * expectation is counted and the script goes on, while fail stops it after the current step.
 * Errors and failed expectations are written to the output stream with the line they came from.
 */
#include "hosts/driver/ScriptDriver.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "hosts/driver/BuiltinCommands.h"
#include "hosts/driver/NodePath.h"

namespace hosts {

namespace {
engine::Director* director() {
    return engine::Director::getInstance();
}
engine::EventDispatcher& events() {
    return director()->getEventDispatcher();
}
// Fingers are indexed from 0 but named from 1, so index 1 is "finger 2"; index 0 is just "the
// finger".
std::string fingerName(int finger) {
    return finger == 0 ? std::string("the finger") : "finger " + std::to_string(finger + 1);
}
}  // namespace

std::optional<std::string> shotFileName(const std::string& name, const std::string& extension) {
    if (name.empty() || name.front() == '.') return std::nullopt;
    // The characters are taken as unsigned so that bytes above 0x7f, as in UTF-8 names, are not
    // negative and mistaken for control characters.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return std::nullopt;
    return name.ends_with(extension) ? name : name + extension;
}

ScriptDriver::ScriptDriver(std::ostream& out, std::string shotsFolder, ScriptDisplay* display)
    : out_(out), shotsFolder_(std::move(shotsFolder)), display_(display) {
    // The commands must be registered before read looks them up.
    registerBuiltinCommands();
}

std::string ScriptDriver::summary() const {
    return std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed";
}

std::optional<std::vector<ScriptDriver::Line>> ScriptDriver::read(std::istream& script) {
    std::vector<Line> lines;
    bool wellFormed = true;
    std::string text;
    // Every line is counted, also those that hold no command, so that reported numbers agree with
    // the script.
    for (int number = 1; std::getline(script, text); ++number) {
        engine::ScriptLine line(number, text);
        if (!line.isCommand()) continue;
        const engine::ScriptCommand* command = engine::ScriptCommands::instance().find(line.command());
        std::string error = command ? "" : "unknown command \"" + line.command() + "\"";
        engine::ScriptStep step = command ? command->parse(line, error) : nullptr;
        // A bad line is reported and reading goes on, so one pass shows all of them; the result is
        // still nullopt, and run then plays nothing.
        if (!step) {
            if (error.empty()) error = "malformed line";
            report("ERROR", number, line.text(), error);
            ++failed_;
            wellFormed = false;
            continue;
        }
        // The line is moved only now, after parse and the error report have used it.
        lines.push_back({std::move(line), std::move(step), command->frameAfter});
    }
    if (!wellFormed) return std::nullopt;
    return lines;
}

bool ScriptDriver::run(std::istream& script) {
    auto lines = read(script);
    if (!lines) return false;
    for (const Line& line : *lines) {
        // Reports take their line number and text from current_. It points into lines, so it is
        // cleared below before lines goes away.
        current_ = &line.line;
        if (director()->hasEnded()) {
            fail("the game has ended");
            break;
        }
        line.step(*this);
        // The step runs to its own end even after it calls fail; stopped_ is looked at here,
        // before a frame is spent on a failed step.
        if (stopped_) break;
        if (line.frameAfter) runFrames(1);
    }
    current_ = nullptr;
    // failed_ holds malformed lines, failed expectations and a stop alike, so one of them is
    // enough to return false.
    return failed_ == 0;
}

void ScriptDriver::runFrames(int count) {
    // The end of the game is checked before each frame, since the frame before may have ended it.
    for (int i = 0; i < count && !director()->hasEnded(); ++i) {
        if (display_) display_->frameStarting();
        auto start = std::chrono::steady_clock::now();
        // The game advances by a fixed time while the clock measures the real time spent. The
        // display calls stay outside the measured span, so their cost does not count towards
        // longestFrame_.
        director()->stepFrame(kFrameSeconds);
        longestFrame_ = std::max(
            longestFrame_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (display_) display_->frameStepped();
    }
}

bool ScriptDriver::fingerDown(engine::Vec2 at, int finger) {
    // at() throws for a finger outside the array, which is why the plain index below needs no
    // check of its own.
    if (fingerIsDown_.at(finger)) {
        fail(fingerName(finger) + " is already down");
        return false;
    }
    // The state changes before the event goes out, so a handler that comes back to the driver
    // finds the finger already down.
    fingerIsDown_[finger] = true;
    events().touchBegan(finger, at);
    return true;
}

bool ScriptDriver::fingerMove(engine::Vec2 at, int finger) {
    if (!fingerIsDown_.at(finger)) {
        fail(fingerName(finger) + " is not down");
        return false;
    }
    events().touchMoved(finger, at);
    return true;
}

bool ScriptDriver::fingerUp(engine::Vec2 at, int finger) {
    if (!fingerIsDown_.at(finger)) {
        fail(fingerName(finger) + " is not down");
        return false;
    }
    fingerIsDown_[finger] = false;
    events().touchEnded(finger, at);
    return true;
}

void ScriptDriver::cancelFingers() {
    // With no finger down nothing is sent.
    if (fingerIsDown_ == std::array<bool, kFingers>{}) return;
    fingerIsDown_ = {};
    events().cancelAllTouches();
}

// A malformed path and one that matches nothing both give null with the reason in why; the caller
// decides whether that is a failure.
engine::Node* ScriptDriver::findNode(const std::string& path, std::string& why) {
    auto parsed = NodePath::parse(path, why);
    return parsed ? parsed->resolve(director()->getRunningScene(), why) : nullptr;
}

bool ScriptDriver::saveShot(const std::string& name, std::string& why) {
    // The name and the display are checked before the folder is made, so a shot refused for either
    // leaves no new folder behind.
    std::string path = shotFile(name, why);
    if (path.empty()) return false;
    if (!display_) {
        why = "there is no display to take pictures from";
        return false;
    }
    return !shotsFolder(why).empty() && display_->writeShot(path, why);
}

std::string ScriptDriver::shotsFolder(std::string& why) {
    std::error_code error;
    // A folder that already exists is not an error here, so this can run for each shot.
    std::filesystem::create_directories(shotsFolder_, error);
    if (error) {
        why = "cannot make the shots folder \"" + shotsFolder_ + "\": " + error.message();
        return {};
    }
    return shotsFolder_;
}

// Builds the path without touching the disk, so it also serves to ask about a picture that was
// never taken.
std::string ScriptDriver::shotFile(const std::string& name, std::string& why) {
    auto file = shotFileName(name);
    if (!file) {
        why = "\"" + name + "\" is not a plain file name";
        return {};
    }
    return (std::filesystem::path(shotsFolder_) / *file).string();
}

void ScriptDriver::recordExpectation(bool passed, const std::string& seen) {
    if (passed) {
        ++passed_;
        return;
    }
    ++failed_;
    // Outside a run there is no current line: the failure is counted but not reported.
    if (current_) report("FAIL", current_->number(), current_->text(), "seen " + seen);
}

void ScriptDriver::print(const std::string& text) {
    out_ << text << '\n';
}

void ScriptDriver::fail(const std::string& why) {
    // The first reason wins; later calls in the same step are neither counted nor reported.
    if (stopped_) return;
    stopped_ = true;
    ++failed_;
    if (current_) report("ERROR", current_->number(), current_->text(), why);
}

void ScriptDriver::report(const char* kind, int lineNumber, const std::string& text,
                          const std::string& detail) {
    out_ << kind << " line " << lineNumber << ": " << text << " (" << detail << ")\n";
}

}  // namespace hosts
