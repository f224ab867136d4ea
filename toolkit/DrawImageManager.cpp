/*
 * Scans a list for the path and decodes only on a miss, so later calls return the same buffer,
 * paint included. Canvases and targets have separate lists: one path used as both gets two
 * buffers.
 */
#include "toolkit/DrawImageManager.h"

namespace {

engine::Image* lookUp(std::deque<DrawImageIcon>& icons, const std::string& path) {
    for (DrawImageIcon& icon : icons)
        if (icon.path == path) return &icon.image;
    return nullptr;
}

}  // namespace

engine::Image DrawImageManager::decodePicture(const std::string& path) {
    engine::Image image;
    engine::Image::load(path, image);  // leaves the image empty when it fails
    return image;
}

engine::Image* DrawImageManager::getInitImageIcon(const std::string& path) {
    if (engine::Image* image = lookUp(initIcons, path)) return image;
    // A failed decode is cached as an empty image too, so later calls do not try the file again.
    initIcons.push_back({path, decodePicture(path), {}, {}});
    return &initIcons.back().image;
}

engine::Image* DrawImageManager::getDrawImageIcon(const std::string& path) {
    if (engine::Image* image = lookUp(drawIcons, path)) return image;
    drawIcons.push_back({path, decodePicture(path), {}, {}});
    return &drawIcons.back().image;
}

DrawImageIcon* DrawImageManager::findInitIcon(const engine::Image* image) {
    for (DrawImageIcon& icon : initIcons)
        if (&icon.image == image) return &icon;
    return nullptr;
}
