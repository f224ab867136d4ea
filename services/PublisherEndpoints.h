#pragma once
// The publisher web service's endpoints, each built into one request for the engine's HTTP client
// (without its reply handler, which the sending manager binds).
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/net/HttpClient.h"

namespace PublisherEndpoints {
// The most a reply to a POST is read to: the pings' replies are not read at all, and the app list
// raises it to its own cap.
inline constexpr std::size_t kPingReplyBytes = 64 << 10;

// "key=value" pairs joined by "&", in the given order. Values are form-encoded: the letters,
// digits and "-._~" that every value of the catalogue is made of pass unchanged, anything else
// is percent-encoded so that no value can add or split a parameter.
std::string formBody(std::initializer_list<std::pair<const char*, std::string>> parameters);

// The list of the publisher's apps for a country code B.
engine::HttpRequest appList(const std::string& countryB);
// One app icon (GET of the URL the app list gave), tagged with the app's id.
engine::HttpRequest appIcon(const std::string& imageUrl, int appId);
// Pings whose replies are ignored: more games opened, install check, rate-us tapped.
engine::HttpRequest moreClick(const std::string& countryA);
engine::HttpRequest checkCode();
engine::HttpRequest commentClick(const std::string& countryA);
}  // namespace PublisherEndpoints
