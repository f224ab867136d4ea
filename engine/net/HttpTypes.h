#pragma once
// What the game hands the HTTP client and what it gets back.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct HttpResponse {
    // The transfer completed, whatever the HTTP status; false for refused connections, timeouts,
    // bodies over the size cap, bad certificates, too many redirects and schemes other than http(s).
    bool succeeded = false;
    long status = 0;         // the HTTP status, 0 when no reply came
    std::vector<char> body;  // empty unless succeeded
    std::string tag;         // the request's tag
    std::string error;       // why it failed, for logs and tests
    // Body bytes that came in, kept or not: a reply cut at its cap shows how far it got.
    std::size_t receivedBytes = 0;
};

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body;  // sent as-is with POST, as a form unless a Content-Type header says otherwise
    std::string tag;
    std::vector<std::string> headers;  // "Name: value" lines
    // Runs on the main thread, during a frame; may be empty.
    std::function<void(const HttpResponse&)> onReply;
    // What the reader will take, when less than the client's cap (0: the client's cap). The
    // transfer ends as soon as more is announced or arrives, not after the whole body came.
    std::size_t maxBodyBytes = 0;
    // Where the request may go: asked (on the worker) for the URL before anything is sent and for
    // every redirect before it is followed. Empty: any http(s) address.
    std::function<bool(const std::string& url)> allowAddress;
};

struct HttpLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    std::size_t maxBodyBytes = 8 << 20;
    long maxRedirects = 5;
    // A transfer that averages fewer bytes a second than this for lowSpeedTime ends: a stalled
    // server costs seconds, not the whole timeout.
    long lowSpeedBytesPerSecond = 64;
    std::chrono::seconds lowSpeedTime{5};
};

}  // namespace engine
