#pragma once
#include <ostream>

#include "hosts/HostOptions.h"

namespace hosts {

// Runs the game with no window on the virtual clock, driven by the script; prints the report to `out`
// and returns the exit status: 0 when every expectation passed and every line ran, 1 otherwise, 2
// when the script cannot be read.
int runHeadless(const HostOptions& options, std::ostream& out);

}  // namespace hosts
