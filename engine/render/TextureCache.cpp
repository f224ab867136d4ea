#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>

#include "engine/core/Director.h"
#include "engine/core/Resources.h"
#include "engine/render/AtlasIndex.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache();  // lives for the whole process
    return *cache;
}

TextureCache::TextureCache() {
    AtlasIndex::instance();  // so that Resources finds packed pictures
    Director::getInstance()->addPurgeHandler([this] { purgeUnused(); });
    Texture::setPageSource([](const std::string& page) { return TextureCache::instance().load(page); });
}

Texture* TextureCache::load(const std::string& name) {
    std::string path = Resources::instance().resolve(name);
    if (path.empty()) return nullptr;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    // A packed picture is its page's: its own file is not installed, so it is never read.
    if (const std::vector<AtlasEntry>* entries = AtlasIndex::instance().find(path)) {
        Texture* texture = loadPacked(name, *entries);
        if (texture)
            textures_.emplace(path, texture);
        else
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "picture %s: its atlas page cannot be had", path.c_str());
        return texture;
    }
    Image image;
    std::optional<PicturePlacement> placement;
    if (!Image::loadStoredFile(path, image, placement)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "picture %s could not be decoded", path.c_str());
        return nullptr;
    }
    // A trimmed picture keeps only its stored pixels on the device.
    Texture* texture = placement ? Texture::create(image, name, *placement) : Texture::create(image, name);
    if (texture) textures_.emplace(path, texture);
    return texture;
}

Texture* TextureCache::loadPacked(const std::string& name, const std::vector<AtlasEntry>& entries) {
    const AtlasEntry& first = entries.front();
    if (entries.size() > 1) {
        // The same stored pixels on each page; the texture picks its page as it draws.
        std::vector<Texture::Spot> spots;
        for (const AtlasEntry& e : entries)
            if (e.width == first.width && e.height == first.height && e.placement == first.placement &&
                e.opaque == first.opaque && e.plain == first.plain)
                spots.push_back({e.page, e.x, e.y});
        Texture* texture = Texture::createOnPages(std::move(spots), first.width, first.height,
                                                  first.placement, name, first.opaque);
        if (texture) texture->setPlainColor(first.plain);
        return texture;
    }
    Texture* page = load(first.page);
    if (!page) return nullptr;
    const Rect stored(float(first.x), float(first.y), float(first.width), float(first.height));
    Texture* texture = Texture::createOnPage(page, stored, first.placement, name, first.opaque);
    if (texture) texture->setPlainColor(first.plain);
    return texture;
}

Texture* TextureCache::find(const std::string& name) const {
    std::string path = Resources::instance().find(name);
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

// A reference count of 1 is the map's own; the loop ends with a round that erases nothing.
void TextureCache::purgeUnused() {
    // A page is held by its pictures: it goes in the round after the last of them.
    while (std::erase_if(textures_,
                         [](const auto& entry) { return entry.second->getReferenceCount() == 1; }) > 0) {
    }
}

void TextureCache::clear() {
    textures_.clear();
    spareTarget_.reset();
}

RefPtr<Texture> TextureCache::takeRenderTarget(int width, int height) {
    // The spare must match in both dimensions and still have its device texture, which it loses
    // when the render context goes.
    if (spareTarget_ && spareTarget_->getWidth() == width && spareTarget_->getHeight() == height &&
        spareTarget_->getSDLTexture())
        return std::move(spareTarget_);
    return RefPtr<Texture>(Texture::createRenderTarget(width, height));
}

void TextureCache::keepRenderTarget(RefPtr<Texture> target) {
    if (target && target->isRenderTarget()) spareTarget_ = std::move(target);
}

}  // namespace engine
