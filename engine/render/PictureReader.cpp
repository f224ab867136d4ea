/*
 * Looks the picture up in the atlas index, then either hands the path to the plain file loader or
 * copies the stored rows into a fresh, larger image at their placement offset. The last decoded
 * page and its name are state that successive reads share.
 */
#include "engine/render/PictureReader.h"

#include <algorithm>
#include <filesystem>

#include "engine/render/AtlasIndex.h"

namespace engine {

bool PictureReader::read(const std::string& path, Image& out) {
    const std::vector<AtlasEntry>* entries = AtlasIndex::instance().find(root_, path);
    if (!entries) return Image::loadFile(path, out);
    // Every page holds the same stored pixels: the first one that can be had will do.
    for (const AtlasEntry& e : *entries) {
        const PicturePlacement& p = e.placement;
        if (p.width > Image::kMaxSide || p.height > Image::kMaxSide) return false;
        const Image* source = page(e.page);
        if (!source || e.x + e.width > source->width() || e.y + e.height > source->height()) continue;
        Image whole(p.width, p.height);
        for (int row = 0; row < e.height; ++row)
            std::copy_n(source->data() + std::size_t(e.y + row) * source->pitch() + std::size_t(e.x) * 4,
                        std::size_t(e.width) * 4,
                        whole.data() + std::size_t(p.top + row) * whole.pitch() + std::size_t(p.left) * 4);
        // Assigned only after every row is copied, so each failing path leaves the caller's image
        // untouched.
        out = std::move(whole);
        return true;
    }
    return false;
}

const Image* PictureReader::page(const std::string& name) {
    if (name == pageName_) return page_.empty() ? nullptr : &page_;
    // The name is kept even if loading fails, so asking again for that page returns null without
    // decoding again.
    pageName_ = name;
    page_ = Image();
    Image::loadFile((std::filesystem::path(root_) / name).string(), page_);
    return page_.empty() ? nullptr : &page_;
}

}  // namespace engine
