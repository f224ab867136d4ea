#include "hosts/headless/OffscreenDisplay.h"

#include "engine/render/Texture.h"

namespace hosts {

void OffscreenDisplay::frameStarting() {
    if (times_) times_->frameStarting();
}

void OffscreenDisplay::frameStepped() {
    // Redrawing changes only, every frame draws, as the window's do, so that the kept picture a shot
    // reads has followed each of them.
    if (!times_ && !drawEveryFrame_) {
        if (render_.hasPendingFrameWork()) render_.renderFrame();
        return;
    }
    render_.renderFrame();
    if (!times_) return;
    render_.finishDrawing();
    times_->frameDrawn(render_.getLastFrameStats(), engine::Texture::residentDeviceBytes());
}

bool OffscreenDisplay::writeShot(const std::string& path, std::string& why) {
    // Drawn afresh, since frameStepped may have skipped the latest frame.
    render_.renderFrame();
    if (render_.readPixels().savePng(path)) return true;
    why = "cannot write \"" + path + "\"";
    return false;
}

}  // namespace hosts
