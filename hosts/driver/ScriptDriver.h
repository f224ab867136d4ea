#pragma once
// Runs a headless driver script against the running game on a virtual clock of 1/60 s frames.
//
// Every line is checked before anything runs; then the lines run in order. After each command's step
// the driver runs one more frame (except for commands that keep time themselves). A malformed line,
// or a line that cannot run, is reported with its number, counted as a failure and stops the script.
#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/ScriptContext.h"
#include "engine/platform/ScriptRegistry.h"

namespace hosts {

// The window's pictures, for a driver that draws only when it must.
class ScriptDisplay {
public:
    virtual ~ScriptDisplay() = default;
    // Called before every frame's step.
    virtual void frameStarting() {}
    // Called after every frame: draws when the game has queued work for the next drawn frame.
    virtual void frameStepped() = 0;
    // Draws the running scene and writes it as a PNG file at `path`.
    virtual bool writeShot(const std::string& path, std::string& why) = 0;
};

// "name" → "name.png", "name.png" stays; nothing for a name with folders, "..", a leading dot or
// control characters.
std::optional<std::string> shotFileName(const std::string& name, const std::string& extension = ".png");

class ScriptDriver final : public engine::ScriptContext {
public:
    // Without a display, shots fail.
    ScriptDriver(std::ostream& out, std::string shotsFolder, ScriptDisplay* display);

    // True when every expectation passed and every line ran.
    bool run(std::istream& script);
    // Reads every line and runs none: true when all are well-formed (each malformed one is reported).
    bool check(std::istream& script) { return read(script).has_value(); }
    int passed() const { return passed_; }
    int failed() const { return failed_; }
    // "N passed, M failed".
    std::string summary() const;

    void runFrames(int count) override;
    // The longest real time one frame has taken so far, in seconds: what a frame waiting for
    // something (the network) would show.
    double longestFrame() const { return longestFrame_; }
    bool fingerDown(engine::Vec2 at, int finger) override;
    bool fingerMove(engine::Vec2 at, int finger) override;
    bool fingerUp(engine::Vec2 at, int finger) override;
    void cancelFingers() override;
    engine::Node* findNode(const std::string& path, std::string& why) override;
    bool saveShot(const std::string& name, std::string& why) override;
    std::string shotFile(const std::string& name, std::string& why) override;
    std::string shotsFolder(std::string& why) override;
    void recordExpectation(bool passed, const std::string& seen) override;
    void print(const std::string& text) override;
    void fail(const std::string& why) override;

private:
    struct Line {
        engine::ScriptLine line;
        engine::ScriptStep step;
        bool frameAfter = true;
    };
    // The script's commands, or nothing when a line is malformed (each such line is reported).
    std::optional<std::vector<Line>> read(std::istream& script);
    void report(const char* kind, int lineNumber, const std::string& text, const std::string& detail);

    std::ostream& out_;
    std::string shotsFolder_;
    ScriptDisplay* display_;
    const engine::ScriptLine* current_ = nullptr;
    bool stopped_ = false;
    // Whether each finger is down; finger n is touch id n.
    std::array<bool, kFingers> fingerIsDown_{};
    int passed_ = 0, failed_ = 0;
    double longestFrame_ = 0;
};

}  // namespace hosts
