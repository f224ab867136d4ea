#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cstdlib>

#include "engine/core/MainThread.h"
#include "engine/net/HttpWorker.h"

namespace engine {

HttpClient& HttpClient::instance() {
    static HttpClient* client = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* made = new HttpClient();  // lives for the whole process
        // Registered after curl (and its TLS library) set up their own exit handlers, so it runs
        // before them: the worker is joined while the libraries still work.
        std::atexit([] { instance().shutdown(); });
        return made;
    }();
    return *client;
}

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

void HttpClient::setLimits(const HttpLimits& limits) {
    limits_ = limits;
}

HttpLimits HttpClient::getLimits() const {
    return limits_;
}

void HttpClient::send(HttpRequest request) {
    if (!worker_) {
        worker_ = std::make_unique<HttpWorker>([this](std::unique_ptr<CurlTransfer> transfer,
                                                      CURLcode result) {
            auto handler = transfer->takeReplyHandler();
            MainThread::instance().post([this, generation = transfer->generation(),
                                         handler = std::move(handler), response = transfer->finish(result)] {
                receivedBytes_ += response.receivedBytes;
                if (generation != generation_) return;
                --inFlight_;
                if (handler) handler(response);
            });
        });
    }
    worker_->add(std::make_unique<CurlTransfer>(std::move(request), limits_, generation_));
    ++inFlight_;
}

void HttpClient::shutdown() {
    worker_.reset();
    ++generation_;
    inFlight_ = 0;
}

}  // namespace engine
