/*
 * Judges addresses by their text alone, with no lookup. Links go to the game's own rule, while a
 * base URL is peeled from both ends (scheme, one trailing slash, port) until a bare host is left.
 */
#include "hosts/bridge/WebLinks.h"

#include <cctype>
#include <optional>

namespace hosts {

namespace {
// What follows the scheme's "://", or nothing when the scheme is not http or https.
std::optional<std::string_view> afterWebScheme(std::string_view link) {
    // Only the link's letters are lowered, so these schemes must stay in lower case.
    for (std::string_view scheme : {"http://", "https://"}) {
        if (link.size() < scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(link[i])) == scheme[i];
        if (same) return link.substr(scheme.size());
    }
    return std::nullopt;
}

bool isHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

bool isHost(std::string_view host) {
    // Needs something between the brackets, so "[]" fails; only the characters are checked, not
    // the address's form.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        for (char c : host.substr(1, host.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        return true;
    }
    if (host.empty()) return false;
    for (char c : host)
        if (!isHostChar(c)) return false;
    return true;
}

bool isPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

bool isWebLink(std::string_view link) {
    return OutsideLinks::isOpenableLink(link);
}

bool isApiBaseUrl(std::string_view url) {
    auto rest = afterWebScheme(url);
    if (!rest) return false;
    std::string_view address = *rest;
    // Only one slash goes; a second one stays and fails as a host character.
    if (address.ends_with('/')) address.remove_suffix(1);
    if (address.empty()) return false;
    // The port follows the last colon outside an IPv6 literal's brackets.
    std::size_t colon = address.rfind(':');
    // "[::1]:8080" splits at its last colon, while in "[::1]" a bracket follows that colon, so the
    // whole is the host.
    if (colon != std::string_view::npos && address.find(']', colon) == std::string_view::npos &&
        (address.front() != '[' || address.rfind(']') < colon)) {
        return isHost(address.substr(0, colon)) && isPort(address.substr(colon + 1));
    }
    return isHost(address);
}

}  // namespace hosts
