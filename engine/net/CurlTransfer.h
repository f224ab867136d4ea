#pragma once
// One request as a libcurl easy handle, with the client's limits applied, and its reply.
#include <curl/curl.h>

#include <functional>
#include <vector>

#include "engine/net/HttpTypes.h"

namespace engine {

class CurlTransfer {
public:
    // `generation` is the client's at the time of sending; a reply of an older one is not delivered.
    CurlTransfer(HttpRequest request, const HttpLimits& limits, unsigned generation);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Null if curl could not make one.
    CURL* handle() const { return easy_; }
    unsigned generation() const { return generation_; }

    // The reply once curl has finished with `result`.
    HttpResponse finish(CURLcode result);
    // Moves the call-back out, so it is destroyed on the thread that calls it, not the worker.
    std::function<void(const HttpResponse&)> takeReplyHandler();

private:
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* self);
    void configure();
    // Whether a redirect to `location` (absolute or relative to the address now asked) may be followed.
    bool mayRedirectTo(const std::string& location) const;

    HttpRequest request_;
    HttpLimits limits_;
    unsigned generation_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::size_t cap_;  // the smaller of the request's and the client's
    std::vector<char> body_;
    std::size_t received_ = 0;
    long headerStatus_ = 0;  // of the reply whose headers are arriving
    bool overCap_ = false;
    bool addressRefused_ = false;
    char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine
