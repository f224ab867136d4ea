/*
 * Answers the game's host queries from fixed settings and keeps a log of its calls that scripts
 * can compare against. The count and the last arguments are kept apart, so a method can have a
 * count above zero and still no recorded arguments.
 */
#include "hosts/headless/HeadlessHostChannel.h"

namespace hosts {

int HostCallLog::count(const std::string& method) const {
    auto it = counts_.find(method);
    return it == counts_.end() ? 0 : it->second;
}

void HostCallLog::performed(const std::string& method, const std::vector<std::string>& args) {
    std::string joined;
    for (const std::string& arg : args)
        joined += (joined.empty() ? "" : " ") + arg;
    lastArgs_[method] = joined;
}

std::string HostCallLog::lastArgs(const std::string& method) const {
    auto it = lastArgs_.find(method);
    return it == lastArgs_.end() ? std::string() : it->second;
}

// The base is initialised before the members, so `settings.missing` is read before `settings` is
// moved from.
HeadlessHostChannel::HeadlessHostChannel(HeadlessHostSettings settings, std::shared_ptr<HostCallLog> log)
    : SimulatedHost(settings.missing), settings_(std::move(settings)), log_(std::move(log)) {}

std::string HeadlessHostChannel::answer(const std::string& method) {
    if (method == "getAdverts") return settings_.adverts ? "simulated" : "none";
    if (method == "getLanguage") return settings_.language;
    if (method == "getCountry") return settings_.country;
    if (method == "getBannerHeight") return settings_.bannerHeight;
    if (method == "getSDPictures") return photos_.next(settings_.photosFolder, "photo");
    return {};
}

}  // namespace hosts
