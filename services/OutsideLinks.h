#pragma once
// Which addresses from the publisher's list the game passes on. Links go to the host, which hands
// them to a store, a browser or a desktop opener; icon addresses are fetched by the game itself. Both
// come from the network, so only plain web addresses pass, on every host alike.
#include <cstddef>
#include <string>
#include <string_view>

namespace OutsideLinks {

inline constexpr std::size_t kMaxLinkLength = 2048;

// An absolute http or https address with a host, printable ASCII without spaces, at most
// kMaxLinkLength bytes: never a file, a script, an app scheme or a leading "-" an opener would read as
// an option.
bool isOpenableLink(std::string_view link);

// Where an icon may be fetched from, and every redirect of it: an openable http(s) address on the
// scheme's default port, or on the publisher service's own scheme, host and port (`serviceBase`).
// Other ports of a host are other services (ssh, a database) that a list must not reach.
bool isIconAddress(const std::string& url, const std::string& serviceBase);

}  // namespace OutsideLinks
