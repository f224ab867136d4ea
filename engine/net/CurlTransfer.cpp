/*
 * Sets up a curl easy handle for one HTTP request and turns what comes back into an HttpResponse.
 * The constructor asks the request's address rule first and creates a handle only if it agrees.
 * While the transfer runs, curl calls back into this object with header lines and body chunks;
 * either callback can end it by returning 0 and leaving a flag. finish() then combines curl's
 * result with those flags to choose the body or an error text.
 */
#include "engine/net/CurlTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace engine {

namespace {
// A request can lower the client's cap but not raise it. With a client cap of 8388608, a request
// value of 1000 gives 1000, while 0 or 20000000 gives 8388608.
std::size_t effectiveCap(const HttpRequest& request, const HttpLimits& limits) {
    return request.maxBodyBytes ? std::min(request.maxBodyBytes, limits.maxBodyBytes) : limits.maxBodyBytes;
}

// Only `text` is lowered, so `start` must be given in lower case or its capitals never match.
bool startsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// `location` made absolute against `base`, as curl would follow it; empty when it cannot be.
std::string resolved(const char* base, const std::string& location) {
    CURLU* url = curl_url();
    if (!url) return {};
    std::string out;
    char* text = nullptr;
    // The base has to be set first: setting a relative URL on a handle that already holds one
    // resolves it against that one. With path /a/b as base, "c" becomes /a/c. Without a base, only
    // an absolute location parses.
    if ((!base || curl_url_set(url, CURLUPART_URL, base, 0) == CURLUE_OK) &&
        curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
        out = text;
    }
    curl_free(text);
    curl_url_cleanup(url);
    return out;
}
}  // namespace

// `cap_` is computed from `request_`, not from the moved-from parameter; this works because
// `request_` is declared before `cap_` and so is initialised first.
CurlTransfer::CurlTransfer(HttpRequest request, const HttpLimits& limits, unsigned generation)
    : request_(std::move(request)),
      limits_(limits),
      generation_(generation),
      cap_(effectiveCap(request_, limits)) {
    if (request_.allowAddress && !request_.allowAddress(request_.url)) {
        addressRefused_ = true;  // not a byte is sent
        return;
    }
    easy_ = curl_easy_init();
    if (easy_) configure();
}

// The easy handle goes first because it still points at the header list. Both may be null here,
// after a refused address for instance.
CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
}

// curl keeps pointers to `error_`, the request body, the header list and `this`, so the object
// must stay at one address until the handle is cleaned up.
void CurlTransfer::configure() {
    curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Quiltora");
    // No file://, no other schemes, neither asked for nor reached through a redirect.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, long(limits_.connectTimeout.count()));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, long(limits_.totalTimeout.count()));
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, long(limits_.lowSpeedTime.count()));
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // Refuses a declared oversized body before any of it arrives; receive() catches the undeclared.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(cap_));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::receive);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::receiveHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    if (request_.method == HttpMethod::Post) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes; curl would otherwise measure it as a
        // C string.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request_.body.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
    }
    for (const auto& header : request_.headers)
        headers_ = curl_slist_append(headers_, header.c_str());
    if (headers_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

std::size_t CurlTransfer::receive(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    std::size_t bytes = size * count;
    // Counted before the cap check, so a chunk that is turned away still shows up in
    // `receivedBytes`.
    transfer.received_ += bytes;
    // The body never grows past the cap, so the subtraction cannot wrap. With a cap of 100 and 90
    // bytes kept, a chunk of 10 fits and one of 11 ends the transfer.
    if (bytes > transfer.cap_ - transfer.body_.size()) {
        transfer.overCap_ = true;
        return 0;  // ends the transfer with an error
    }
    transfer.body_.insert(transfer.body_.end(), data, data + bytes);
    return bytes;
}

std::size_t CurlTransfer::receiveHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (startsWithNoCase(line, "http/")) {
        // A new reply begins (after a redirect, or after a 100 Continue).
        std::size_t space = line.find(' ');
        // "HTTP/1.1 302 Found" has its first space at index 8, so the three characters from index
        // 9 give 302. The status is remembered because Location arrives on a later line and
        // matters only for 3xx replies.
        transfer.headerStatus_ =
            space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1, 3)).c_str());
    } else if (transfer.headerStatus_ >= 300 && transfer.headerStatus_ < 400 &&
               startsWithNoCase(line, "location:") &&
               !transfer.mayRedirectTo(std::string(trimmed(line.substr(9))))) {
        transfer.addressRefused_ = true;
        return 0;  // ends the transfer before the redirect is followed
    }
    return bytes;
}

// The rule sees the absolute target, resolved against the address curl is using now, which after
// earlier redirects differs from `request_.url`. A target that cannot be resolved is refused.
bool CurlTransfer::mayRedirectTo(const std::string& location) const {
    if (!request_.allowAddress) return true;
    char* current = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &current);
    std::string target = resolved(current, location);
    return !target.empty() && request_.allowAddress(target);
}

// The body is moved out, so call this once per transfer. The flags are tested before curl's own
// message because a callback that returns 0 surfaces only as a general write error. A refused
// address also leaves `easy_` null, so it must be tested before the "could not start" case.
HttpResponse CurlTransfer::finish(CURLcode result) {
    HttpResponse response;
    response.tag = request_.tag;
    response.receivedBytes = received_;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.status);
    response.succeeded = easy_ && result == CURLE_OK;
    if (response.succeeded) {
        response.body = std::move(body_);
    } else if (addressRefused_) {
        response.error = "address not allowed for this request";
    } else if (overCap_ || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply body larger than " + std::to_string(cap_) + " bytes";
    } else if (!easy_) {
        response.error = "could not start the request";
    } else {
        response.error = error_[0] ? error_ : curl_easy_strerror(result);
    }
    return response;
}

std::function<void(const HttpResponse&)> CurlTransfer::takeReplyHandler() {
    return std::exchange(request_.onReply, nullptr);
}

}  // namespace engine
