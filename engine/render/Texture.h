#pragma once
// A picture on the graphics device.
//
// Made from an Image (premultiplied on upload) or as a render target. A picture stored trimmed to its
// visible pixels keeps the size of the whole picture: nodes lay it out as if whole, and a quad drawn
// from it covers only the stored pixels (fitQuad); a sparse one split into pieces keeps them, and a
// sprite draws one quad a piece (getPieces). A picture packed on a shared page (an atlas) has no
// device copy of its own: it draws the rectangle of the page that holds its stored pixels, so that
// pictures of one page batch together. Without a live renderer the
// pixels wait in memory and are uploaded on first use, so node trees can be built before (or without)
// a window. Device textures die with their renderer: when the render context goes away every texture
// lets go of its device copy and draws nothing from then on.
#include <SDL2/SDL.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    // The stored pixels of a trimmed picture and where they sit in the whole one.
    static Texture* create(const Image& stored, const std::string& name, const PicturePlacement& placement) {
        return engine::create<Texture>(stored, name, placement);
    }
    // The picture whose stored pixels are the rectangle (x, y, width, height) of `page` (rows from
    // the top), placed in the whole picture as `placement` says; `opaque` when every one of them is
    // and the page repeats their edge around them. Null for a rectangle off the page.
    static Texture* createOnPage(Texture* page, const Rect& stored, const PicturePlacement& placement,
                                 const std::string& name, bool opaque = false) {
        return engine::create<Texture>(page, stored, placement, name, opaque);
    }
    bool init(const Image& image, const std::string& name);
    bool init(const Image& stored, const std::string& name, const PicturePlacement& placement);
    bool init(Texture* page, const Rect& stored, const PicturePlacement& placement, const std::string& name,
              bool opaque);
    // Where a packed picture's stored pixels are on one of its pages (rows from the top).
    struct Spot {
        std::string page;  // the page's resource name
        int x = 0, y = 0;
    };
    // A picture packed on several pages, the same stored pixels (width × height) on each. It draws
    // from the page of the picture drawn just before it when it is on that page too, so that it
    // joins that picture's batch; otherwise from the page it drew from last, at first the first one
    // that can be had. Pages are had by name through the page source, when first needed. Null without
    // spots or a page source.
    static Texture* createOnPages(std::vector<Spot> spots, int width, int height,
                                  const PicturePlacement& placement, const std::string& name,
                                  bool opaque = false) {
        return engine::create<Texture>(std::move(spots), width, height, placement, name, opaque);
    }
    bool init(std::vector<Spot> spots, int width, int height, const PicturePlacement& placement,
              const std::string& name, bool opaque);
    // How pages are had by name (the texture cache's load).
    static void setPageSource(Texture* (*source)(const std::string& name));
    bool init(int width, int height);

    // Replaces the pixels with new ones, whose size may differ, as a whole picture. False for an empty
    // image or a render target.
    bool update(const Image& image);
    // Uploads only the rectangle (left, top, width, height) of `image`, in pixels with rows counted
    // from the top, clipped to the picture; the rest keeps what it shows. The image must have the
    // texture's size. False for a size that differs, a render target, a trimmed picture or a texture
    // without pixels.
    bool updateRegion(const Image& image, int left, int top, int width, int height);
    // Uploads the whole of `part` with its top-left pixel at (left, top) of the picture, clipped to
    // it. False for a render target, a trimmed or packed picture, an empty part or a texture without
    // pixels.
    bool updateRegion(const Image& part, int left, int top);

    // The stored pixels.
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // The whole picture, in pixels.
    Size getContentSize() const;
    bool isTrimmed() const { return placement_.has_value(); }
    // The pieces of the stored pixels that draw all that shows (PicturePlacement); empty: all of them.
    const std::vector<PictureRect>& getPieces() const;
    // Where the stored pixels sit in the whole picture.
    int getStoredLeft() const { return placement_ ? placement_->left : 0; }
    int getStoredTop() const { return placement_ ? placement_->top : 0; }
    // The shared page this picture is drawn from; null for a picture with its own device copy (and
    // for one on several pages before it is first drawn).
    Texture* getPage() const { return page_.get(); }
    // A quad showing the part `uv` of the whole picture (corners counter-clockwise from the one at
    // uv[0]; the uv corners an axis-aligned rectangle, v down) becomes the part of it over the stored
    // pixels, with their coordinates on the device texture. False when it shows none of them.
    bool fitQuad(Vec2 (&corners)[4], Vec2 (&uv)[4]) const;
    // The resource name the picture was loaded by ("" for made-up pixels).
    const std::string& getName() const { return name_; }
    bool isRenderTarget() const { return renderTarget_; }
    // Every stored pixel is opaque, and drawing samples none beyond them: a quad of it may overwrite
    // instead of blending. Never for a render target; for a picture on a page, as the page was made.
    bool isOpaque() const { return opaque_ && !renderTarget_; }
    // Changes whenever the pixels do (an update, or drawing into a render target), so that a picture
    // made from this one knows when to be made again. A packed picture changes with its page, which
    // others may draw into (runtime pages).
    unsigned long long contentVersion() const {
        return page_ ? contentVersion_ + page_->contentVersion() : contentVersion_;
    }
    void markContentChanged() { ++contentVersion_; }
    // Set when every stored pixel is the one colour (straight RGBA): the renderer then fills quads of
    // it with that colour instead of sampling, as cheap as a plain rectangle however far it is
    // stretched. Found in the pixels of a whole picture; a packed one is told by its atlas entry.
    const std::optional<Color4B>& plainColor() const { return plain_; }
    void setPlainColor(std::optional<Color4B> color) { plain_ = renderTarget_ ? std::nullopt : color; }

    // The device texture, uploading waiting pixels first (its page's for a packed picture); null
    // without a renderer or once lost.
    SDL_Texture* getSDLTexture();

    // Lets every texture drop its device copy; the render context calls it before its renderer goes.
    static void releaseDeviceTextures();
    // Bytes of every device copy alive (4 a pixel), pictures and render targets alike.
    static std::size_t residentDeviceBytes();
    // The pixels of every live texture, with a device copy or not: a measure of picture memory.
    static std::size_t liveBytes();

    Texture();
    ~Texture() override;

private:
    static std::size_t pixelBytes(bool onlyWithDeviceCopy);
    bool upload(const Image& image);
    // Device pixels for `rect` of `image`, premultiplied when the renderer wants them so; they land
    // at `rect` moved by (dx, dy).
    bool uploadRect(const Image& image, const SDL_Rect& rect, int dx = 0, int dy = 0);
    void destroyDevice();
    // For a picture on several pages: the page to draw from now.
    void choosePage();
    void useSpot(const Spot& spot, Texture* page);

    SDL_Texture* device_ = nullptr;
    Image waiting_;  // pixels not yet on the device
    int width_ = 0, height_ = 0;
    std::string name_;
    std::optional<PicturePlacement> placement_;
    RefPtr<Texture> page_;
    int pageX_ = 0, pageY_ = 0;  // of the stored pixels on the page
    std::vector<Spot> spots_;    // every page of a picture on several
    bool renderTarget_ = false;
    bool opaque_ = false;  // of the pixels on the device, or as the page says
    std::optional<Color4B> plain_;
    unsigned long long contentVersion_ = 0;
};

}  // namespace engine
