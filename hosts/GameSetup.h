#pragma once
// What both hosts set before the game launches: the random seed, where assets and stored settings
// live, and the safe area.
#include "hosts/HostOptions.h"

namespace hosts {

void prepareGame(const HostOptions& options);

}  // namespace hosts
