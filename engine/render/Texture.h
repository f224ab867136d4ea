#pragma once
// A picture on the graphics device.
//
// Made from an Image (premultiplied on upload) or as a render target. Without a live renderer the
// pixels wait in memory and are uploaded on first use, so node trees can be built before (or without)
// a window. Device textures die with their renderer: when the render context goes away every texture
// lets go of its device copy and draws nothing from then on.
#include <SDL2/SDL.h>

#include <cstddef>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class Texture : public Ref {
public:
    // Null for an empty image.
    static Texture* create(const Image& image, const std::string& name = "") {
        return engine::create<Texture>(image, name);
    }
    // A texture to draw into (canvases, grids); transparent at first. Null without a renderer.
    static Texture* createRenderTarget(int width, int height) {
        return engine::create<Texture>(width, height);
    }
    bool init(const Image& image, const std::string& name);
    bool init(int width, int height);

    // Replaces the pixels with new ones, whose size may differ. False for an empty image or a render
    // target.
    bool update(const Image& image);
    // Uploads only the rectangle (left, top, width, height) of `image`, in pixels with rows counted
    // from the top, clipped to the picture; the rest keeps what it shows. The image must have the
    // texture's size. False for a size that differs, a render target or a texture without pixels.
    bool updateRegion(const Image& image, int left, int top, int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // The resource name the picture was loaded by ("" for made-up pixels).
    const std::string& getName() const { return name_; }
    bool isRenderTarget() const { return renderTarget_; }
    // Changes whenever the pixels do (an update, or drawing into a render target), so that a picture
    // made from this one knows when to be made again.
    unsigned long long contentVersion() const { return contentVersion_; }
    void markContentChanged() { ++contentVersion_; }

    // The device texture, uploading waiting pixels first; null without a renderer or once lost.
    SDL_Texture* getSDLTexture();

    // Lets every texture drop its device copy; the render context calls it before its renderer goes.
    static void releaseDeviceTextures();
    // The pixels of every live texture, at four bytes a pixel: a measure of picture memory.
    static std::size_t liveBytes();

    Texture();
    ~Texture() override;

private:
    bool upload(const Image& image);
    // Device pixels for `rect` of `image`, premultiplied when the renderer wants them so.
    bool uploadRect(const Image& image, const SDL_Rect& rect);
    void destroyDevice();

    SDL_Texture* device_ = nullptr;
    Image waiting_;  // pixels not yet on the device
    int width_ = 0, height_ = 0;
    std::string name_;
    bool renderTarget_ = false;
    unsigned long long contentVersion_ = 0;
};

}  // namespace engine
