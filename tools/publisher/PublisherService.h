#pragma once
// The stand-in for the publisher's web service, on 127.0.0.1:
//   POST /v1/api/appList       id, country, limit   → {"code":0,"msg":"success","data":{"apps":[…]}}
//   POST /v1/api/moreClick     country, app_code    → {"code":0,"msg":"success","data":{}}
//   POST /v1/api/checkCode     app_code, app_bag    → the same
//   POST /v1/api/commentClick  country, app_code    → the same
//   GET  /icons/N.png          the icon of app N (1 is the first of the list), a PNG
// A request missing one of its fields gets status 400 and code 1. Every request is logged.
#include <httplib.h>

#include <string>
#include <vector>

#include "RequestLog.h"

namespace publisher {

class PublisherService {
public:
    explicit PublisherService(const std::string& logPath);

    // Binds to 127.0.0.1 and `port` (0: any free one); the port, or -1 when it cannot.
    int bind(int port);
    // Answers requests until stop(); false if it could not serve.
    bool serve();
    // Safe from any thread.
    void stop();

    std::string baseUrl() const;
    // False when a log file was asked for and cannot be written.
    bool isLogging() const { return log_.isOpen(); }

private:
    void addRoutes();
    void addPing(const std::string& path, std::vector<std::string> fields);
    std::string appListReply(const std::string& country, std::size_t limit) const;

    httplib::Server server_;
    RequestLog log_;
    std::vector<std::string> icons_;  // PNG bytes, drawn once at start
    int port_ = -1;
};

}  // namespace publisher
