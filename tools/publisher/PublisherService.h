#pragma once
// The stand-in for the publisher's web service, on 127.0.0.1:
//   POST /v1/api/appList       id, country, limit   → {"code":0,"msg":"success","data":{"apps":[…]}}
//   POST /v1/api/moreClick     country, app_code    → {"code":0,"msg":"success","data":{}}
//   POST /v1/api/checkCode     app_code, app_bag    → the same
//   POST /v1/api/commentClick  country, app_code    → the same
//   GET  /icons/N.png          the icon of app N (1 is the first of the list), a PNG
// A request missing one of its fields gets status 400 and code 1. Every request is logged before
// its reply is sent. The catalogue can be cut short and failures played on purpose (Faults.h).
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "Faults.h"
#include "RequestLog.h"

namespace publisher {

struct ServiceOptions {
    // Only the first entries of the catalogue (the game is the second).
    std::size_t apps = std::numeric_limits<std::size_t>::max();
    Faults faults;
};

class PublisherService {
public:
    explicit PublisherService(const std::string& logPath, ServiceOptions options = {});

    // Binds to 127.0.0.1 and `port` (0: any free one); the port, or -1 when it cannot.
    int bind(int port);
    // Answers requests until stop(), also one that came first; false if it could not serve.
    bool serve();
    // Safe from any thread.
    void stop();

    std::string baseUrl() const;
    // Bytes of "huge" replies the connections took (what reached the client's socket, at most).
    std::uint64_t hugeBytesSent() const { return hugeBytesSent_; }
    // False when a log file was asked for and cannot be written.
    bool isLogging() const { return log_.isOpen(); }

private:
    void addRoutes();
    void addPing(const std::string& path, std::vector<std::string> fields);
    std::string appListReply(const std::string& country, std::size_t limit) const;
    // Plays the fault aimed at the request, if any; true when it answered in place of the service.
    bool playFault(const Target& target, httplib::Response& response);

    httplib::Server server_;
    ServiceOptions options_;
    std::mutex stallMutex_;
    std::condition_variable stallEnd_;
    bool stopping_ = false;              // guarded by stallMutex_
    std::atomic<bool> serving_ = false;  // within serve()
    RequestLog log_;
    std::vector<std::string> icons_;  // PNG bytes, drawn once at start
    int port_ = -1;
    std::atomic<unsigned> redirects_{0};
    std::atomic<std::uint64_t> hugeBytesSent_{0};
};

}  // namespace publisher
