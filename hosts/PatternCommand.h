#pragma once
// `quiltora --sewing-pattern ANIMAL …`: writes a toy's sewing pattern without starting the game.
#include <ostream>

#include "hosts/HostOptions.h"

namespace hosts {

// 0 when the PDF is written (its path on `out`), 1 and the reason on `err` when not.
int runSewingPattern(const HostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hosts
