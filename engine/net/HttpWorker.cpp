#include "engine/net/HttpWorker.h"

#include <algorithm>

namespace engine {

namespace {
// Enough for the game's few requests; more wait in curl's queue and reuse the open connections.
constexpr long kConnectionsPerHost = 6;
constexpr int kIdleWaitMs = 1000;
}  // namespace

HttpWorker::HttpWorker(Finished finished) : finished_(std::move(finished)), multi_(curl_multi_init()) {
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& transfer : running_)
        curl_multi_remove_handle(multi_, transfer->handle());
    running_.clear();
    arrived_.clear();
    curl_multi_cleanup(multi_);
}

void HttpWorker::add(std::unique_ptr<CurlTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        arrived_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
}

void HttpWorker::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        startArrived();
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        reportFinished();
        // Returns early when a socket is ready, a timer is due, or add() or the destructor wakes it.
        curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
    }
}

void HttpWorker::startArrived() {
    std::vector<std::unique_ptr<CurlTransfer>> arrived;
    {
        std::lock_guard lock(mutex_);
        arrived.swap(arrived_);
    }
    for (auto& transfer : arrived) {
        if (!transfer->handle() || curl_multi_add_handle(multi_, transfer->handle()) != CURLM_OK) {
            finished_(std::move(transfer), CURLE_FAILED_INIT);
            continue;
        }
        running_.push_back(std::move(transfer));
    }
}

void HttpWorker::reportFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message is gone once its handle leaves the multi handle: read it first.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        curl_multi_remove_handle(multi_, easy);
        auto it = std::find_if(running_.begin(), running_.end(),
                               [&](const auto& t) { return t->handle() == easy; });
        if (it == running_.end()) continue;
        auto transfer = std::move(*it);
        running_.erase(it);
        finished_(std::move(transfer), result);
    }
}

}  // namespace engine
