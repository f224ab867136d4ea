#pragma once
// The virtual-clock stage plus a script driver writing into a string, and a recorder of what the
// game's touch and key listeners receive, with the frame each arrived in.
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EventListener.h"
#include "hosts/driver/ScriptDriver.h"
#include "tests/unit/engine/core/Stage.h"

namespace hosts::testing {

// A fresh folder under the system's temporary one, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quiltora-hosts-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class DriverStage : public engine::testing::Stage {
protected:
    // Runs `script` with a fresh driver; the driver's output is in `output`.
    bool runScript(const std::string& script, ScriptDisplay* display = nullptr) {
        std::istringstream in(script);
        ScriptDriver driver(out, shotsFolder, display);
        bool passed = driver.run(in);
        out << driver.summary() << '\n';
        output = out.str();
        return passed;
    }

    // Logs touches on the whole window ("began 10,20 @0": what, where, in which frame; a touch other
    // than the first finger's adds its id: "began 10,20 #1 @0").
    void recordTouches() {
        auto* listener = engine::TouchListener::create();
        listener->setSwallowTouches(true);
        auto log = [this](const char* what) {
            return [this, what](engine::Touch* touch, engine::Event*) {
                events.push_back(describe(what, touch));
            };
        };
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            events.push_back(describe("began", touch));
            return true;
        };
        listener->onTouchMoved = log("moved");
        listener->onTouchEnded = log("ended");
        listener->onTouchCancelled = log("cancelled");
        director()->getEventDispatcher().addListenerWithFixedPriority(listener, 1);
    }

    void recordKeys() {
        auto* listener = engine::KeyboardListener::create();
        listener->onKeyPressed = [this](int key, engine::Event*) {
            events.push_back(describeKey("pressed", key));
        };
        listener->onKeyReleased = [this](int key, engine::Event*) {
            events.push_back(describeKey("released", key));
        };
        director()->getEventDispatcher().addListenerWithFixedPriority(listener, 1);
    }

    std::string describe(const char* what, const engine::Touch* touch) const {
        std::ostringstream s;
        s << what << ' ' << touch->getLocation().x << ',' << touch->getLocation().y;
        if (touch->getId() != 0) s << " #" << touch->getId();
        s << " @" << director()->getFrameCount();
        return s.str();
    }
    std::string describeKey(const char* what, int key) const {
        return std::string(what) + ' ' + std::to_string(key) + " @" +
               std::to_string(director()->getFrameCount());
    }

    // A node of `size` centred at `centre` under `parent`.
    engine::Node* box(engine::Node* parent, const std::string& name, engine::Vec2 centre,
                      engine::Size size = {20, 20}) {
        auto* node = engine::Node::create();
        node->setName(name);
        node->setContentSize(size);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(centre);
        parent->addChild(node);
        return node;
    }

    std::ostringstream out;
    std::string output;
    std::string shotsFolder = ".";
    std::vector<std::string> events;
};

}  // namespace hosts::testing
