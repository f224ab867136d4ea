/*
 * Splits a URL with curl's own parser into a lower-case scheme and host and a numeric port, so
 * that addresses can be compared field by field.
 */
#include "engine/net/WebAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {
// Copies the text out, since curl allocated it and it must go back through curl_free. A part the
// URL lacks gives null.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || !text) return std::nullopt;
    std::string out = text;
    curl_free(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
}  // namespace

std::optional<WebAddress> parseWebAddress(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    std::optional<WebAddress> address;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        auto scheme = part(handle, CURLUPART_SCHEME);
        auto host = part(handle, CURLUPART_HOST);
        // The flag makes curl supply the scheme's port when the URL names none: 443 for https, 80
        // for http.
        auto port = part(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT);
        int number = 0;
        if (scheme && (*scheme == "http" || *scheme == "https") && host && !host->empty() && port &&
            std::from_chars(port->data(), port->data() + port->size(), number).ec == std::errc()) {
            address = WebAddress{*scheme, *host, number};
        }
    }
    curl_url_cleanup(handle);
    return address;
}

}  // namespace engine
