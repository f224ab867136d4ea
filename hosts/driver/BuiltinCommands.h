#pragma once
// The driver's own script commands, registered like any other (the driver does it once).
namespace hosts {

void registerBuiltinCommands();
// wait, tap, down, move, up, down2, move2, up2, drag, tapnode, downnode, dragnode, dragtip, key.
void registerTouchCommands();
// shot, dump, expect.
void registerObserveCommands();

}  // namespace hosts
