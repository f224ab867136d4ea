#include "engine/render/Texture.h"

#include <algorithm>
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

std::size_t Texture::liveBytes() {
    std::size_t bytes = 0;
    for (const Texture* texture : liveTextures())
        bytes += std::size_t(texture->width_) * std::size_t(texture->height_) * 4;
    return bytes;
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
    markContentChanged();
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
    return uploadRect(image, {0, 0, width_, height_});
}

bool Texture::uploadRect(const Image& image, const SDL_Rect& rect) {
    const uint8_t* first = image.data() + std::size_t(rect.y) * image.pitch() + std::size_t(rect.x) * 4;
    if (!Renderer::current()->usesPremultipliedAlpha())
        return SDL_UpdateTexture(device_, &rect, first, int(image.pitch())) == 0;
    Image premultiplied(rect.w, rect.h);
    for (int row = 0; row < rect.h; ++row)
        premultiplyAlpha(first + row * image.pitch(), premultiplied.data() + row * premultiplied.pitch(),
                         std::size_t(rect.w));
    return SDL_UpdateTexture(device_, &rect, premultiplied.data(), int(premultiplied.pitch())) == 0;
}

bool Texture::updateRegion(const Image& image, int left, int top, int width, int height) {
    if (renderTarget_ || image.empty() || image.width() != width_ || image.height() != height_) return false;
    int x0 = std::max(left, 0), y0 = std::max(top, 0);
    int x1 = int(std::min<long long>((long long)left + width, width_));
    int y1 = int(std::min<long long>((long long)top + height, height_));
    if (x1 <= x0 || y1 <= y0) return true;  // nothing of the picture to send
    markContentChanged();
    if (device_) return uploadRect(image, {x0, y0, x1 - x0, y1 - y0});
    if (waiting_.empty()) return false;  // lost with its renderer
    for (int row = y0; row < y1; ++row)
        std::copy_n(image.data() + row * image.pitch() + std::size_t(x0) * 4, std::size_t(x1 - x0) * 4,
                    waiting_.data() + row * waiting_.pitch() + std::size_t(x0) * 4);
    return true;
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
