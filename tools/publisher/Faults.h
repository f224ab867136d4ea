#pragma once
// Failures the stand-in plays on purpose, so every failure of the service can be tried in the game:
//   fail    → status 500 with an error reply
//   stall   → no reply until the service stops (the game's own timeout ends the wait)
//   garbage → status 200 with bytes that are neither JSON nor a picture
//   reset   → the start of a reply, then the connection is dropped mid-body
//   drip    → a reply one byte every half second, never finished (the game's own timeout ends it)
//   redirect → status 302 to another scheme (file:, ftp:, gopher:, in turn)
//   wrongtypes → JSON whose every member has the wrong type
//   deep    → JSON nested 200,000 arrays deep
//   oversize → a reply of 9 MB, over the game's cap
//   hugeicon → a PNG that claims to be 50,000 × 50,000 pixels
//   truncated → the first half of a real icon
//   huge    → a reply of 7 MiB, sent as it goes without a declared length
//   bomb    → a 1 × 1 PNG whose placement chunk claims 4096 × 4096 pixels
// each aimed at "list" (the app list), "icons" (every icon), "icon=N" (the icon of app N), "pings"
// (the three pings) or "all".
#include <map>
#include <optional>
#include <string>

namespace publisher {

enum class Fault {
    Fail,
    Stall,
    Garbage,
    Reset,
    Drip,
    Redirect,
    WrongTypes,
    Deep,
    Oversize,
    HugeIcon,
    Truncated,
    Huge,
    Bomb
};

// What a request is, for aiming faults: the list, a ping, or the icon of app N.
struct Target {
    enum Kind { List, Ping, Icon } kind;
    std::size_t icon = 0;
};

class Faults {
public:
    // A fault named as above aimed at a target as above; false (and no change) otherwise.
    bool add(const std::string& fault, const std::string& target);
    // The fault for a request, if one is aimed at it (a single icon's fault before every icon's).
    std::optional<Fault> forRequest(const Target& target) const;

private:
    std::map<std::string, Fault> aimed_;  // target text → fault
};

}  // namespace publisher
