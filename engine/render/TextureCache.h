#pragma once
// Pictures loaded by name, shared by every node that shows them.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/AtlasIndex.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    // Created on first use; registers purgeUnused with the director's purge handlers.
    static TextureCache& instance();

    // The texture of a picture found through the resource search paths, cached by its resolved path.
    // Null when the picture is missing (recorded as missing in Resources) or cannot be decoded. A
    // picture packed on several pages is one texture that picks its page as it draws.
    Texture* load(const std::string& name);
    // The cached texture for `name`, without loading.
    Texture* find(const std::string& name) const;
    // Drops the textures nothing else holds.
    void purgeUnused();
    void clear();
    std::size_t size() const { return textures_.size(); }

    // A render target of that size: the one kept last if it fits, else a new one. Its pixels are
    // left as they were: clear it before use. Null without a renderer.
    RefPtr<Texture> takeRenderTarget(int width, int height);
    // Keeps one render target no longer needed for the next takeRenderTarget (a window-sized one
    // costs megabytes to make again); it stays until the context goes.
    void keepRenderTarget(RefPtr<Texture> target);

private:
    TextureCache();
    Texture* loadPacked(const std::string& name, const std::vector<AtlasEntry>& entries);
    std::map<std::string, RefPtr<Texture>> textures_;  // by resolved path
    RefPtr<Texture> spareTarget_;
};

}  // namespace engine
