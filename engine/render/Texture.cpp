#include "engine/render/Texture.h"

#include <unordered_set>

#include "engine/render/PixelOps.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Every live texture, so that device copies can be dropped before their renderer is destroyed.
std::unordered_set<Texture*>& liveTextures() {
    static auto* live = new std::unordered_set<Texture*>();
    return *live;
}
}  // namespace

Texture::Texture() {
    liveTextures().insert(this);
}

Texture::~Texture() {
    destroyDevice();
    liveTextures().erase(this);
}

void Texture::destroyDevice() {
    if (device_) SDL_DestroyTexture(device_);
    device_ = nullptr;
}

bool Texture::init(const Image& image, const std::string& name) {
    name_ = name;
    return update(image);
}

bool Texture::init(int width, int height) {
    Renderer* renderer = Renderer::current();
    if (!renderer || width <= 0 || height <= 0) return false;
    device_ = SDL_CreateTexture(renderer->getSDLRenderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                width, height);
    if (!device_) {
        SDL_LogError(SDL_LOG_CATEGORY_RENDER, "render target %d x %d: %s", width, height, SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(device_, SDL_ScaleModeLinear);
    width_ = width;
    height_ = height;
    renderTarget_ = true;
    // A fresh target holds whatever the driver left there. It is cleared through the renderer, as it may
    // be made mid-frame: what is queued goes out first under its own target and clip, and both are set
    // again afterwards (SDL forgets the clip when the target changes).
    renderer->pushTarget(device_, width, height, true);
    SDL_SetRenderDrawColor(renderer->getSDLRenderer(), 0, 0, 0, 0);
    SDL_RenderClear(renderer->getSDLRenderer());
    renderer->popTarget();
    return true;
}

bool Texture::update(const Image& image) {
    if (image.empty() || renderTarget_) return false;
    if (!Renderer::current()) {
        waiting_ = image;
        width_ = image.width();
        height_ = image.height();
        return true;
    }
    return upload(image);
}

bool Texture::upload(const Image& image) {
    Renderer* renderer = Renderer::current();
    if (device_ && (image.width() != width_ || image.height() != height_)) destroyDevice();
    if (!device_) {
        device_ = SDL_CreateTexture(renderer->getSDLRenderer(), SDL_PIXELFORMAT_RGBA32,
                                    SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
        if (!device_) {
            SDL_LogError(SDL_LOG_CATEGORY_RENDER, "texture %d x %d (%s): %s", image.width(), image.height(),
                         name_.c_str(), SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(device_, SDL_ScaleModeLinear);
    }
    width_ = image.width();
    height_ = image.height();
    waiting_ = Image();
    if (!renderer->usesPremultipliedAlpha())
        return SDL_UpdateTexture(device_, nullptr, image.data(), int(image.pitch())) == 0;
    Image premultiplied(image.width(), image.height());
    premultiplyAlpha(image.data(), premultiplied.data(), std::size_t(image.width()) * image.height());
    return SDL_UpdateTexture(device_, nullptr, premultiplied.data(), int(premultiplied.pitch())) == 0;
}

SDL_Texture* Texture::getSDLTexture() {
    if (!device_ && !waiting_.empty() && Renderer::current()) {
        Image pixels = std::move(waiting_);
        upload(pixels);
    }
    return device_;
}

void Texture::releaseDeviceTextures() {
    for (Texture* texture : liveTextures())
        texture->destroyDevice();
}

}  // namespace engine
