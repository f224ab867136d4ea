#pragma once
// A publisher service on 127.0.0.1, on a port the OS picks: it answers with the replies scripted per
// path and remembers every request that came in.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"

namespace services_test {

// Answers every POST with the reply scripted for its path and serves icons; remembers what came in.
class PublisherStandIn {
public:
    struct Reply {
        int status = 200;
        std::string body = R"({"data":{}})";
    };
    struct Received {
        std::string method, path, body;
    };

    PublisherStandIn() {
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response, "application/json");
        });
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response, "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not started listening would leave its thread running.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PublisherStandIn() {
        server_.stop();
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void script(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    // Answers the path with a redirect to `location`.
    void redirect(const std::string& path, const std::string& location) {
        std::lock_guard lock(mutex_);
        redirects_[path] = location;
    }
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void answer(const httplib::Request& request, httplib::Response& response, const char* type) {
        std::lock_guard lock(mutex_);
        received_.push_back({request.method, request.path, request.body});
        Reply reply = replies_.count(request.path) ? replies_[request.path] : Reply{404, ""};
        response.status = reply.status;
        response.set_content(reply.body, type);
        if (redirects_.count(request.path)) response.set_redirect(redirects_[request.path], 302);
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::string> redirects_;
    std::vector<Received> received_;
};

// Runs 1/60 s frames (replies arrive in them) until `done` holds; false when that takes over 5 s of
// real time, the worker's replies being real network traffic.
inline bool framesUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Director::getInstance()->stepFrame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace services_test
