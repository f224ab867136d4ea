/*
 * A function-local static runs both registrations once, however often this is called.
 */
#include "hosts/driver/BuiltinCommands.h"

namespace hosts {

void registerBuiltinCommands() {
    static const bool registered = (registerTouchCommands(), registerObserveCommands(), true);
    (void)registered;
}

}  // namespace hosts
