/*
 * Cheap text checks come first and the address parser second; the icon rule then adds a port or
 * origin test to the link rule.
 */
#include "services/OutsideLinks.h"

#include "engine/net/WebAddress.h"

namespace OutsideLinks {

bool isOpenableLink(std::string_view link) {
    if (link.empty() || link.size() > kMaxLinkLength) return false;
    // Bytes above 0x7f fail either way: as negative values where char is signed, as large ones
    // where it is not.
    for (char c : link)
        if (c <= 0x20 || c >= 0x7f) return false;
    // "scheme://" and a host right after it: the parser would also take "https:///etc" or "http:x".
    std::size_t separator = link.find("://");
    if (separator == std::string_view::npos || separator + 3 >= link.size() || link[separator + 3] == '/')
        return false;
    auto address = engine::parseWebAddress(std::string(link));
    // The parsed scheme must end exactly where "://" begins.
    return address && address->scheme.size() == separator;
}

bool isIconAddress(const std::string& url, const std::string& serviceBase) {
    if (!isOpenableLink(url)) return false;
    auto address = engine::parseWebAddress(url);
    if (!address) return false;
    if (address->isDefaultPort()) return true;
    auto service = engine::parseWebAddress(serviceBase);
    return service && address->sameOrigin(*service);
}

}  // namespace OutsideLinks
