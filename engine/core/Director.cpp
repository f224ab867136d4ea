#include "engine/core/Director.h"

#include <algorithm>
#include <utility>

#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"

namespace engine {

Director* Director::getInstance() {
    static Director* director = new Director();  // lives for the whole process
    return director;
}

Rect Director::getSafeAreaRect() const {
    // Insets from outside may exceed the window; the layout keeps at least half of each side, so
    // that the bar and the pop-ups' buttons stay on the window. Both sides of an axis shrink alike.
    auto cut = [](float low, float high, float side) {
        low = std::max(low, 0.f);
        high = std::max(high, 0.f);
        float most = std::max(side, 0.f) / 2;
        float scale = low + high > most ? most / (low + high) : 1;
        return std::pair{low * scale, high * scale};
    };
    auto [left, right] = cut(insets_[0], insets_[2], winSize_.width);
    auto [bottom, top] = cut(insets_[1], insets_[3], winSize_.height);
    return {left, bottom, winSize_.width - left - right, winSize_.height - bottom - top};
}

void Director::setSafeAreaInsets(float left, float bottom, float right, float top) {
    insets_[0] = left;
    insets_[1] = bottom;
    insets_[2] = right;
    insets_[3] = top;
}

void Director::runWithScene(Scene* scene) {
    // Holds the new scene while the old one's exit and cleanup run, in case those drop its last
    // other reference.
    RefPtr<Scene> keep(scene);
    if (scene_ == keep) return;
    if (scene_) {
        // Must come before onExit(): the dispatcher skips listeners whose node is not running, so
        // they would miss the cancellation.
        dispatcher_.cancelAllTouches();
        scene_->onExit();
        scene_->cleanup();
    }
    scene_ = keep;
    if (scene_) {
        scene_->setContentSize(winSize_);
        scene_->onEnter();
    }
}

void Director::stepFrame(double dt) {
    if (!paused_) {
        totalTime_ += dt;
        ticker_.tick(float(dt));
    }
    // Work handed over by other threads runs before the frame services, in posting order.
    MainThread::instance().drain();
    // Services can add or remove services; walk a copy.
    auto services = services_;
    for (auto& s : services)
        s.fn();
    ++frames_;
    // Comes last, so objects autoreleased during this frame stay usable until its services have
    // run.
    AutoreleasePool::instance().drain();
}

void Director::drawScene(Renderer& renderer) {
    if (scene_) scene_->visit(renderer, VisitState{});
}

int Director::addFrameService(std::function<void()> service) {
    // Services and purge handlers draw on one counter, so an id belongs to only one of them.
    services_.push_back({nextHookId_, std::move(service)});
    return nextHookId_++;
}

void Director::removeFrameService(int id) {
    std::erase_if(services_, [id](const Hook& h) { return h.id == id; });
}

int Director::addPurgeHandler(std::function<void()> handler) {
    purgeHandlers_.push_back({nextHookId_, std::move(handler)});
    return nextHookId_++;
}

void Director::removePurgeHandler(int id) {
    std::erase_if(purgeHandlers_, [id](const Hook& h) { return h.id == id; });
}

void Director::purgeCachedData() {
    auto handlers = purgeHandlers_;
    for (auto& h : handlers)
        h.fn();
}

void Director::reset() {
    // Goes first, so that open touches are cancelled while the listeners are still registered.
    runWithScene(nullptr);
    AutoreleasePool::instance().drain();
    dispatcher_.removeAllListeners();
    ticker_.clear();
    totalTime_ = 0;
    frames_ = 0;
    paused_ = ended_ = false;
    setSafeAreaInsets(0, 0, 0, 0);
}

}  // namespace engine
