#pragma once
// HTTP on a worker thread (libcurl), with replies handed to the main thread through engine::MainThread,
// which the director drains every frame. Only http and https; TLS certificates are verified; timeouts,
// a body size cap and a redirect limit come from HttpLimits. Call from the main thread.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/net/HttpTypes.h"

namespace engine {

class HttpWorker;

class HttpClient {
public:
    // Made on first use; shuts itself down when the process exits.
    static HttpClient& instance();

    // Returns at once; the reply (success or failure) arrives in a later frame, exactly once, unless
    // shutdown() comes first.
    void send(HttpRequest request);

    // Requests sent whose replies have not been handed to the main thread's handlers yet.
    std::size_t inFlight() const { return inFlight_; }
    // Body bytes that came in over the run, in the replies handed over so far (kept or cut off).
    std::uint64_t receivedBytes() const { return receivedBytes_; }

    // For requests sent afterwards.
    void setLimits(const HttpLimits& limits);
    HttpLimits getLimits() const;

    // Cancels every request in flight and joins the worker: no reply of an earlier request is
    // delivered after this returns. A later send starts afresh.
    void shutdown();

private:
    HttpClient();
    ~HttpClient();
    std::unique_ptr<HttpWorker> worker_;  // made at the first send after start-up or shutdown
    HttpLimits limits_;
    // Bumped at every shutdown; replies of an older generation are dropped unseen.
    unsigned generation_ = 0;
    std::size_t inFlight_ = 0;         // main thread only
    std::uint64_t receivedBytes_ = 0;  // main thread only
};

}  // namespace engine
