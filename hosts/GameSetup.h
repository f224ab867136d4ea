#pragma once
// What both hosts set before the game launches: the random seed, where assets and stored settings
// live, the safe area and the publisher service's address. Each host installs its own host channel.
#include "hosts/HostOptions.h"

namespace hosts {

void prepareGame(const HostOptions& options);

}  // namespace hosts
