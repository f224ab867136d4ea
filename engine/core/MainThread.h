#pragma once
// Hands work from other threads (HTTP replies, host call-backs) to the main thread, which runs it
// during the next frame, in the order it was posted.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThread {
public:
    static MainThread& instance();
    // Safe from any thread.
    void post(std::function<void()> work);
    // Runs what was posted before the call; work posted while running waits for the next drain.
    void drain();
    std::size_t pending() const;
    // Drops pending work without running it (shutdown).
    void discard();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
