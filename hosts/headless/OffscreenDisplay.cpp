#include "hosts/headless/OffscreenDisplay.h"

namespace hosts {

void OffscreenDisplay::frameStepped() {
    if (render_.hasPendingFrameWork()) render_.renderFrame();
}

bool OffscreenDisplay::writeShot(const std::string& path, std::string& why) {
    render_.renderFrame();
    if (render_.readPixels().savePng(path)) return true;
    why = "cannot write \"" + path + "\"";
    return false;
}

}  // namespace hosts
