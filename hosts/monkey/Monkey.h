#pragma once
// Seeded random play on the running game through the script driver, with the play rules checked
// after every event (PlayInvariants). A pop-up open for long is left on purpose: the back key, the
// host closing a video, then a tap on each of its parts; one that none of them closes is stuck.
// A failure prints the seed and the event, and writes the events up to it as a driver script.
#include <ostream>
#include <string>

#include "hosts/driver/ScriptDriver.h"

namespace hosts {

struct MonkeyRun {
    unsigned seed = 1;
    long events = 1000;
    // Game time after which the run ends, whatever the events; 0: none.
    double seconds = 0;
    // Where the events up to a failure are written.
    std::string folder = ".";
    // The script played before the monkey, written before its events.
    std::string prelude;
};

// True when the run ended with every rule kept.
bool runMonkey(ScriptDriver& driver, const MonkeyRun& run, std::ostream& out);

}  // namespace hosts
