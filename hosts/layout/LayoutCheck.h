#pragma once
// `layout NAME`: checks what the window shows now against the layout table and reports every fault
// naming NAME (the screen), the window's size and the nodes; a line "layout NAME WxH: pass" when
// there is none.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace hosts {

// The faults of the tree under `scene` on a window of `window`, safe area `safe`.
std::vector<std::string> layoutFaults(engine::Node* scene, const engine::Rect& window,
                                      const engine::Rect& safe);

void registerLayoutCommand();

}  // namespace hosts
