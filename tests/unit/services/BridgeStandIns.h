#pragma once
// Test stand-ins for the two sides of the host bridge: a host that answers from a script and records
// what it was asked, and a game side that records what the bridge did to the game (and on which
// thread). The real host is exercised through a JVM in tests/jni.
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "services/HostChannel.h"
#include "services/SDKGameSide.h"

namespace services_test {

class ScriptedHost : public HostChannel {
public:
    // Methods the host has; everything else is missing.
    std::set<std::string> methods;
    // Answers of the string methods the host has.
    std::map<std::string, std::string> answers;
    // "name signature [args]" for every call of a method the host has.
    std::vector<std::string> calls;

    bool callVoid(const std::string& method, const std::string& signature, const Args& args) override {
        return record(method, signature, args);
    }
    std::optional<std::string> callString(const std::string& method, const std::string& signature,
                                          const Args& args) override {
        if (!record(method, signature, args)) return std::nullopt;
        return answers[method];
    }
    std::optional<int> callInt(const std::string& method, const std::string& signature,
                               const Args& args) override {
        if (!record(method, signature, args)) return std::nullopt;
        return 0;
    }

    int count(const std::string& method) const {
        int n = 0;
        for (const std::string& call : calls)
            n += call.rfind(method + " ", 0) == 0;
        return n;
    }

    // Installs a fresh host and returns it (the channel keeps it).
    static ScriptedHost* install() {
        auto host = std::make_unique<ScriptedHost>();
        ScriptedHost* raw = host.get();
        HostChannel::install(std::move(host));
        return raw;
    }

private:
    bool record(const std::string& method, const std::string& signature, const Args& args) {
        if (!methods.count(method)) return false;
        std::string call = method + " " + signature;
        for (const std::string& arg : args)
            call += " " + arg;
        calls.push_back(call);
        return true;
    }
};

class RecordingGameSide : public SDKGameSide {
public:
    float mainLayerY = 0;
    int mainLayerMoves = 0;
    bool videoReady = false;
    std::vector<std::string> steps;        // music and lock-manager steps, in order
    std::vector<std::thread::id> threads;  // the thread of every call

    void setMainLayerPositionY(float y) override {
        note();
        mainLayerY = y;
        ++mainLayerMoves;
    }
    void onStopBgSoundAD() override { note("music stopped"); }
    void onPlayBgSoundAD() override { note("music resumed"); }
    bool getRewardVideoSuccess() override { return videoReady; }
    void setRewardVideoSuccess(bool ready) override {
        note(ready ? "video ready" : "video used");
        videoReady = ready;
    }
    void onRewardVideoClose(bool watched) override { note(watched ? "closed watched" : "closed early"); }

    static RecordingGameSide* install() {
        auto side = std::make_unique<RecordingGameSide>();
        RecordingGameSide* raw = side.get();
        SDKGameSide::install(std::move(side));
        return raw;
    }

private:
    void note(const std::string& step = {}) {
        if (!step.empty()) steps.push_back(step);
        threads.push_back(std::this_thread::get_id());
    }
};

}  // namespace services_test
