#pragma once
#include <ostream>

namespace hosts {

// Lists every resource name the game asked for and the engine could not find, once each. Returns
// false when `strict` and something was missing: the run then fails.
bool reportMissingResources(bool strict, std::ostream& out);

}  // namespace hosts
