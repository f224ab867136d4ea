#pragma once
// Runs the one scene: advances actions and schedules by a frame delta, drains the autorelease pool,
// and keeps the window metrics. Hosts drive it; nothing here knows about windows or clocks.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Ticker.h"

namespace engine {

class Renderer;
class Scene;

class Director {
public:
    static Director* getInstance();

    // Window size in points (one point = one window pixel).
    Size getWinSize() const { return winSize_; }
    void setWinSize(Size s) { winSize_ = s; }
    // The part of the window not covered by notches or system bars; the whole window by default.
    // Insets that would take more than half of the window's width or height are cut down to it.
    Rect getSafeAreaRect() const;
    void setSafeAreaInsets(float left, float bottom, float right, float top);

    // Makes `scene` the running scene; the previous one leaves the stage and is released.
    void runWithScene(Scene* scene);
    Scene* getRunningScene() const { return scene_.get(); }

    // One frame: ticks actions and schedules (unless paused), runs work posted to the main thread and
    // the frame services, drains the pool.
    void stepFrame(double dt);
    // Draws the running scene.
    void drawScene(Renderer& renderer);
    double getTotalTime() const { return totalTime_; }
    unsigned long long getFrameCount() const { return frames_; }
    double getAnimationInterval() const { return interval_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }

    // Background / foreground: a paused director does not advance time.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Engine services that must run on the main thread every frame (HTTP replies, host call-backs).
    int addFrameService(std::function<void()> service);
    void removeFrameService(int id);
    // Caches that can let go of what nothing uses (textures and the like) register here.
    int addPurgeHandler(std::function<void()> handler);
    void removePurgeHandler(int id);
    void purgeCachedData();

    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    EventDispatcher& getEventDispatcher() { return dispatcher_; }
    Ticker& getTicker() { return ticker_; }

    // Back to the state of a fresh process (for tests): scene gone, listeners and pool cleared.
    void reset();

private:
    Director() = default;
    struct Hook {
        int id;
        std::function<void()> fn;
    };

    Size winSize_{680, 1024};
    float insets_[4] = {0, 0, 0, 0};  // left, bottom, right, top
    RefPtr<Scene> scene_;
    EventDispatcher dispatcher_;
    Ticker ticker_;
    std::vector<Hook> services_, purgeHandlers_;
    int nextHookId_ = 1;
    double totalTime_ = 0;
    double interval_ = 1.0 / 60;
    unsigned long long frames_ = 0;
    bool paused_ = false, ended_ = false;
};

}  // namespace engine
