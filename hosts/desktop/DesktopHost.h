#pragma once
#include "hosts/HostOptions.h"

namespace hosts {

// Plays the game in a window on the real clock until the window closes or the game ends; the exit
// status.
int runDesktop(const HostOptions& options);

}  // namespace hosts
