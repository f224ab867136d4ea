/*
 * Remembers which fault is aimed at which target and picks the one that applies to a request. add
 * checks both words and stores the pair; forRequest looks the request's names up from the
 * narrowest to the widest.
 */
#include "Faults.h"

#include <charconv>
#include <vector>

namespace publisher {

namespace {
bool isTarget(const std::string& target) {
    if (target == "list" || target == "icons" || target == "pings" || target == "all") return true;
    if (target.rfind("icon=", 0) != 0) return false;
    std::size_t n = 0;
    const char* first = target.data() + 5;
    const char* last = target.data() + target.size();
    auto [end, error] = std::from_chars(first, last, n);
    // The whole rest must be a number from 1 up: "icon=3" passes, while "icon=", "icon=0",
    // "icon=3x" and a number too large for size_t fail.
    return error == std::errc() && end == last && first != last && n >= 1;
}
}  // namespace

bool Faults::add(const std::string& fault, const std::string& target) {
    static const std::map<std::string, Fault> kinds = {{"fail", Fault::Fail},
                                                       {"stall", Fault::Stall},
                                                       {"garbage", Fault::Garbage},
                                                       {"reset", Fault::Reset},
                                                       {"drip", Fault::Drip},
                                                       {"redirect", Fault::Redirect},
                                                       {"wrongtypes", Fault::WrongTypes},
                                                       {"deep", Fault::Deep},
                                                       {"oversize", Fault::Oversize},
                                                       {"hugeicon", Fault::HugeIcon},
                                                       {"truncated", Fault::Truncated},
                                                       {"huge", Fault::Huge},
                                                       {"bomb", Fault::Bomb}};
    auto kind = kinds.find(fault);
    // An unknown word on either side leaves the stored faults unchanged.
    if (kind == kinds.end() || !isTarget(target)) return false;
    // One fault per target: aiming again at the same one replaces the earlier kind.
    aimed_[target] = kind->second;
    return true;
}

std::optional<Fault> Faults::forRequest(const Target& target) const {
    std::vector<std::string> names;
    // Order is precedence. With "icons" set to fail and "icon=3" to stall, icon 3 stalls and icon
    // 4 fails; "all" applies when no narrower name is aimed at.
    if (target.kind == Target::Icon) names = {"icon=" + std::to_string(target.icon), "icons"};
    if (target.kind == Target::List) names = {"list"};
    if (target.kind == Target::Ping) names = {"pings"};
    names.push_back("all");
    for (const auto& name : names)
        if (auto aimed = aimed_.find(name); aimed != aimed_.end()) return aimed->second;
    return std::nullopt;
}

}  // namespace publisher
