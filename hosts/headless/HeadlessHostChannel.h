#pragma once
// The headless run's host: it answers from its settings, remembers every call the game makes, and
// leaves the advert events to the script (`host video-ready`…). It shows nothing.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hosts/bridge/FreshFileNames.h"
#include "hosts/bridge/SimulatedHost.h"

namespace hosts {

// The game's calls of each host method, counted whether or not the host has the method: a script
// can then see that the game asked even when the host behaved as missing.
class HostCallLog {
public:
    void add(const std::string& method) { ++counts_[method]; }
    int count(const std::string& method) const;
    // The arguments of the last call the host carried out, joined by spaces ("" before any).
    void performed(const std::string& method, const std::vector<std::string>& args);
    std::string lastArgs(const std::string& method) const;

private:
    std::map<std::string, int> counts_;
    std::map<std::string, std::string> lastArgs_;
};

struct HeadlessHostSettings {
    std::string language = "en-US";
    std::string country = "US";
    std::string bannerHeight = "50";
    std::set<std::string> missing;
    // Where "getSDPictures" places the photos.
    std::string photosFolder = ".";
    // As the window: no adverts unless the script plays the advert and lock flows.
    bool adverts = false;
};

class HeadlessHostChannel final : public SimulatedHost {
public:
    HeadlessHostChannel(HeadlessHostSettings settings, std::shared_ptr<HostCallLog> log);

protected:
    void attempted(const std::string& method) override { log_->add(method); }
    void perform(const std::string& method, const Args& args) override { log_->performed(method, args); }
    std::string answer(const std::string& method) override;

private:
    HeadlessHostSettings settings_;
    std::shared_ptr<HostCallLog> log_;
    FreshFileNames photos_;
};

}  // namespace hosts
