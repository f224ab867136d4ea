#pragma once
// Which addresses the hosts accept from the game and from their command line. Links reach a desktop
// opener and addresses become the publisher service's base, so only plain web addresses pass.
#include <string_view>

#include "services/OutsideLinks.h"

namespace hosts {

// The game's own rule for links (OutsideLinks::isOpenableLink): the host checks again what it opens.
bool isWebLink(std::string_view link);
inline constexpr std::size_t kMaxLinkLength = OutsideLinks::kMaxLinkLength;

// "http(s)://host[:port]" with at most a trailing "/": no path, query or user part, as every endpoint
// path is appended to it.
bool isApiBaseUrl(std::string_view url);

}  // namespace hosts
