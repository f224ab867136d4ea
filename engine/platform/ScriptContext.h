#pragma once
// What a headless driver script command can do while its line runs. The driver implements it;
// commands registered by other parts of the game receive it.
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Node;

class ScriptContext {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    // Whole frames in a span of seconds, rounded to the nearest.
    static int framesIn(double seconds) { return int(seconds / kFrameSeconds + 0.5); }

    virtual ~ScriptContext() = default;

    // Runs whole frames of 1/60 s on the virtual clock (none once the game has ended).
    virtual void runFrames(int count) = 0;

    // Fingers 0 (the first) and 1 (a second one), in window points (origin bottom-left, y up). A finger
    // put down twice, or moved or lifted while up, stops the script and returns false.
    static constexpr int kFingers = 2;
    virtual bool fingerDown(Vec2 at, int finger) = 0;
    virtual bool fingerMove(Vec2 at, int finger) = 0;
    virtual bool fingerUp(Vec2 at, int finger) = 0;
    // Every finger that is down is cancelled, as the system does when the app leaves the screen.
    virtual void cancelFingers() = 0;

    // The node a path names from the running scene (used at once, never kept), or null and why not.
    virtual Node* findNode(const std::string& path, std::string& why) = 0;

    // Saves a PNG of the window under a plain file name in the shots folder; false and why not.
    virtual bool saveShot(const std::string& name, std::string& why) = 0;
    // The file a plain name stands for in the shots folder (a shot, a photo the game wrote there);
    // empty, and why, when there is none.
    virtual std::string shotFile(const std::string& /*name*/, std::string& why) {
        why = "there is no shots folder";
        return {};
    }
    // The shots folder, made if it is missing, for files other than pictures; empty, and why, when
    // there is none.
    virtual std::string shotsFolder(std::string& why) {
        why = "there is no shots folder";
        return {};
    }

    // Counts one expectation; a failed one is reported with the current line and the value seen.
    virtual void recordExpectation(bool passed, const std::string& seen) = 0;

    // A line of the driver's output.
    virtual void print(const std::string& text) = 0;

    // The current line could not run: it is reported, counted as a failure, and the script stops.
    virtual void fail(const std::string& why) = 0;
};

}  // namespace engine
