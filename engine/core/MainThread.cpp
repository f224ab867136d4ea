/*
 * Posted work collects in a mutex-guarded queue, which drain swaps out and runs on the calling
 * thread.
 */
#include "engine/core/MainThread.h"

namespace engine {

MainThread& MainThread::instance() {
    static MainThread* queue = new MainThread();  // worker threads may post until the process ends
    return *queue;
}

void MainThread::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainThread::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Runs outside the lock, since work that posts more would otherwise deadlock on the
    // non-recursive mutex.
    for (auto& work : batch)
        work();
}

std::size_t MainThread::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThread::discard() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

}  // namespace engine
