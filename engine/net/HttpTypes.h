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
};

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body;  // sent as-is with POST, as a form unless a Content-Type header says otherwise
    std::string tag;
    std::vector<std::string> headers;  // "Name: value" lines
    // Runs on the main thread, during a frame; may be empty.
    std::function<void(const HttpResponse&)> onReply;
};

struct HttpLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    std::size_t maxBodyBytes = 8 << 20;
    long maxRedirects = 5;
};

}  // namespace engine
