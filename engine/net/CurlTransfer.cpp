/*
 * Wraps one HTTP request in a curl easy handle: the constructor sets all options, curl passes the
 * body to receive() piece by piece, and finish() turns curl's result into a response. The handle
 * keeps pointers into this object (the request body, the error buffer, the header list and the
 * object itself), so it must stay in place until the transfer is over. A handle that could not be
 * made still yields a failed response from finish().
 */
#include "engine/net/CurlTransfer.h"

#include <utility>

namespace engine {

CurlTransfer::CurlTransfer(HttpRequest request, const HttpLimits& limits, unsigned generation)
    : request_(std::move(request)), limits_(limits), generation_(generation), easy_(curl_easy_init()) {
    if (easy_) configure();
}

CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
    // Freed after the handle that refers to it; a null list is fine.
    curl_slist_free_all(headers_);
}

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
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    // Refuses a declared oversized body before any of it arrives; receive() catches the undeclared.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBodyBytes));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::receive);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (request_.method == HttpMethod::Post) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        // The explicit size lets the body hold zero bytes, and curl reads it from request_ without
        // making a copy.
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
    // Subtracting from the cap avoids an overflowing sum. The stored size never exceeds the cap,
    // so the difference cannot wrap: with a cap of 100 and 90 stored, 10 bytes fit and 11 end the
    // transfer.
    if (bytes > transfer.limits_.maxBodyBytes - transfer.body_.size()) {
        transfer.overCap_ = true;
        return 0;  // ends the transfer with an error
    }
    transfer.body_.insert(transfer.body_.end(), data, data + bytes);
    return bytes;
}

HttpResponse CurlTransfer::finish(CURLcode result) {
    HttpResponse response;
    response.tag = request_.tag;
    // Read for failures too, so a transfer that broke off after the headers still reports its
    // status.
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.status);
    response.succeeded = easy_ && result == CURLE_OK;
    if (response.succeeded) {
        response.body = std::move(body_);
    } else if (overCap_ || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply body larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
    } else if (!easy_) {
        response.error = "could not start the request";
    } else {
        // The buffer has the more detailed message but may stay empty, in which case the general
        // text for the code is used.
        response.error = error_[0] ? error_ : curl_easy_strerror(result);
    }
    return response;
}

std::function<void(const HttpResponse&)> CurlTransfer::takeReplyHandler() {
    // A moved-from std::function has an unspecified state, so the member is set to null
    // explicitly.
    return std::exchange(request_.onReply, nullptr);
}

}  // namespace engine
