#pragma once
// A real HTTP server on 127.0.0.1 and a free port, serving the cases the client tests need.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine::testing {

class LocalServer {
public:
    LocalServer();
    ~LocalServer();

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Requests to /stall that the server is holding right now.
    int stalled() const;
    // Requests that reached the server so far.
    int hits() const { return hits_; }

private:
    void addRoutes();

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable release_;
    bool releasing_ = false;
    int stalled_ = 0;
    std::atomic<int> hits_{0};
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

}  // namespace engine::testing
