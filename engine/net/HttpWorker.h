#pragma once
// The HTTP client's thread: runs every transfer it is given at once on one curl multi handle.
#include <curl/curl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/CurlTransfer.h"

namespace engine {

class HttpWorker {
public:
    // Called on the worker thread for every transfer that ends, with curl's result.
    using Finished = std::function<void(std::unique_ptr<CurlTransfer>, CURLcode)>;

    explicit HttpWorker(Finished finished);
    // Stops at once and joins the thread; unfinished transfers are destroyed on the calling thread
    // without being reported.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Safe from any thread.
    void add(std::unique_ptr<CurlTransfer> transfer);

private:
    void run();
    void startArrived();
    void reportFinished();

    Finished finished_;
    CURLM* multi_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<CurlTransfer>> arrived_;  // guarded by mutex_
    bool stopping_ = false;                               // guarded by mutex_
    std::vector<std::unique_ptr<CurlTransfer>> running_;  // the worker's own
    std::thread thread_;
};

}  // namespace engine
