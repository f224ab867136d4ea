#pragma once
// An http(s) address taken apart as the HTTP client will use it, so rules about where a request may
// go are checked against what curl connects to, not against a guess at the text.
#include <optional>
#include <string>

namespace engine {

struct WebAddress {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case
    int port = 0;        // the scheme's default when the address names none

    bool isDefaultPort() const { return port == (scheme == "https" ? 443 : 80); }
    bool sameOrigin(const WebAddress& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

// Null for anything but an absolute http or https address with a host.
std::optional<WebAddress> parseWebAddress(const std::string& url);

}  // namespace engine
