#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>

#include "engine/core/Director.h"
#include "engine/core/Resources.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache();  // lives for the whole process
    return *cache;
}

TextureCache::TextureCache() {
    Director::getInstance()->addPurgeHandler([this] { purgeUnused(); });
}

Texture* TextureCache::load(const std::string& name) {
    std::string path = Resources::instance().resolve(name);
    if (path.empty()) return nullptr;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    Image image;
    if (!Image::loadFile(path, image)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "picture %s could not be decoded", path.c_str());
        return nullptr;
    }
    Texture* texture = Texture::create(image, name);
    if (texture) textures_.emplace(path, texture);
    return texture;
}

Texture* TextureCache::find(const std::string& name) const {
    std::string path = Resources::instance().find(name);
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::purgeUnused() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::clear() {
    textures_.clear();
    spareTarget_.reset();
}

RefPtr<Texture> TextureCache::takeRenderTarget(int width, int height) {
    if (spareTarget_ && spareTarget_->getWidth() == width && spareTarget_->getHeight() == height &&
        spareTarget_->getSDLTexture())
        return std::move(spareTarget_);
    return RefPtr<Texture>(Texture::createRenderTarget(width, height));
}

void TextureCache::keepRenderTarget(RefPtr<Texture> target) {
    if (target && target->isRenderTarget()) spareTarget_ = std::move(target);
}

}  // namespace engine
