/*
 * Holds a picture for drawing in one of several forms: its own device texture, an image waiting
 * for a renderer, a part of a shared page, a choice of spots on several pages, or a render target.
 * A draw first calls getSDLTexture, which settles the page or uploads waiting pixels, and then
 * fitQuad, which trims the quad to the stored pixels and turns its coordinates into those of that
 * device texture. update, refused for render targets, makes the picture its own whole image again,
 * whatever page or placement it had.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <unordered_set>

#include "engine/render/PixelOps.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
Texture* (*g_pageSource)(const std::string&) = nullptr;
// The texture drawn from last (a page, for a packed picture).
WeakRef<Texture>& lastDrawn() {
    static auto* last = new WeakRef<Texture>();  // lives for the whole process
    return *last;
}

// Every live texture, so that device copies can be dropped before their renderer is destroyed.
std::unordered_set<Texture*>& liveTextures() {
    // Never freed, so a texture destroyed during static teardown can still take itself out of the
    // set.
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

// SDL_DestroyRenderer frees the renderer's textures, so device_ must be let go before it; a
// pointer kept past that would be destroyed twice. Null afterwards makes a second call do nothing.
void Texture::destroyDevice() {
    if (device_) SDL_DestroyTexture(device_);
    device_ = nullptr;
}

bool Texture::init(const Image& image, const std::string& name) {
    name_ = name;
    return update(image);
}

bool Texture::init(const Image& stored, const std::string& name, const PicturePlacement& placement) {
    if (!init(stored, name)) return false;
    // Set after init, because update clears any placement.
    placement_ = placement;
    return true;
}

bool Texture::init(Texture* page, const Rect& stored, const PicturePlacement& placement,
                   const std::string& name, bool opaque) {
    if (!page || page->isRenderTarget() || stored.minX() < 0 || stored.minY() < 0 ||
        stored.maxX() > float(page->width_) || stored.maxY() > float(page->height_) ||
        stored.size.width < 1 || stored.size.height < 1)
        return false;
    page_ = page;
    pageX_ = int(stored.minX());
    pageY_ = int(stored.minY());
    width_ = int(stored.size.width);
    height_ = int(stored.size.height);
    name_ = name;
    opaque_ = opaque;
    // A placement is kept only if it differs from the stored size or has pieces, so an untrimmed
    // picture takes the simpler path. With 40 by 30 stored of a picture 64 by 64 it is kept, and
    // getContentSize then reports 64 by 64.
    if (placement.width != width_ || placement.height != height_ || !placement.pieces.empty())
        placement_ = placement;
    return true;
}

// No page is looked up yet: getSDLTexture picks one when the picture is drawn. The size is that of
// the stored pixels, the same at every spot. Fails unless a page source was set beforehand.
bool Texture::init(std::vector<Spot> spots, int width, int height, const PicturePlacement& placement,
                   const std::string& name, bool opaque) {
    if (spots.empty() || !g_pageSource || width < 1 || height < 1) return false;
    spots_ = std::move(spots);
    width_ = width;
    height_ = height;
    name_ = name;
    opaque_ = opaque;
    if (placement.width != width_ || placement.height != height_ || !placement.pieces.empty())
        placement_ = placement;
    return true;
}

void Texture::setPageSource(Texture* (*source)(const std::string& name)) {
    g_pageSource = source;
}

void Texture::useSpot(const Spot& spot, Texture* page) {
    page_ = page;
    pageX_ = spot.x;
    pageY_ = spot.y;
}

// Prefers the page drawn from last if it holds this picture too, so that the quad can share that
// page's batch; the page may therefore change from one draw to the next. Otherwise a page once
// chosen is kept, and only without one is the page source asked, spot by spot, for the first page
// that fits.
void Texture::choosePage() {
    Texture* last = lastDrawn().get();
    if (last && last != page_.get())
        for (const Spot& spot : spots_)
            if (spot.page == last->getName()) {
                useSpot(spot, last);
                return;
            }
    if (page_ || !g_pageSource) return;
    for (const Spot& spot : spots_) {
        Texture* page = g_pageSource(spot.page);
        // Only a page that holds the stored pixels where the index says.
        if (page && !page->isRenderTarget() && spot.x >= 0 && spot.y >= 0 &&
            spot.x + width_ <= page->width_ && spot.y + height_ <= page->height_) {
            useSpot(spot, page);
            return;
        }
    }
}

const std::vector<PictureRect>& Texture::getPieces() const {
    static const std::vector<PictureRect> none;
    return placement_ ? placement_->pieces : none;
}

Size Texture::getContentSize() const {
    if (placement_) return {float(placement_->width), float(placement_->height)};
    return {float(width_), float(height_)};
}

namespace {
// The part [from, to] of 0…1 where a + (b − a)·s lies in [low, high]; false when none.
bool clipParameter(float a, float b, float low, float high, float& from, float& to) {
    if (a == b) {
        from = 0;
        to = 1;
        return a >= low && a <= high;
    }
    // Min and max let the range run backwards, as in a flipped picture: from a = 1 to b = 0 with
    // limits 0.25 and 0.5, sLow is 0.75 and sHigh 0.5, giving 0.5 to 0.75.
    float sLow = (low - a) / (b - a), sHigh = (high - a) / (b - a);
    from = std::max(0.0f, std::min(sLow, sHigh));
    to = std::min(1.0f, std::max(sLow, sHigh));
    return to > from;
}
}  // namespace

// Take a picture 100 wide of which 50 columns from 20 on are stored: a quad from x 0 to 100 with u
// 0 to 1 gets s0 = 0.2 and s1 = 0.7, so its corners move to 20 and 70 and its own u to 0 and 1. On
// a page 1000 wide at pageX_ 200 these become 0.2 and 0.25. Expects u to change along the bottom
// edge and v up the left side; uv[2] is not read. False means there is nothing to draw.
bool Texture::fitQuad(Vec2 (&corners)[4], Vec2 (&uv)[4]) const {
    if (!spots_.empty() && !page_) return false;  // no page could be had
    if (!placement_ && !page_) return true;
    const float wholeW = float(placement_ ? placement_->width : width_),
                wholeH = float(placement_ ? placement_->height : height_);
    const float left = float(placement_ ? placement_->left : 0),
                top = float(placement_ ? placement_->top : 0);
    float s0, s1, t0, t1;
    if (!clipParameter(uv[0].x, uv[1].x, left / wholeW, (left + float(width_)) / wholeW, s0, s1) ||
        !clipParameter(uv[0].y, uv[3].y, top / wholeH, (top + float(height_)) / wholeH, t0, t1))
        return false;
    // Copies, as the loop below overwrites corners and uv while the lambdas still need the
    // original values.
    const Vec2 c0 = corners[0], c1 = corners[1], c2 = corners[2], c3 = corners[3];
    const Vec2 u0 = uv[0], u1 = uv[1], u3 = uv[3];
    // Exact at 0 and 1, so that an edge the trim leaves where it was is drawn exactly as before.
    auto lerp = [](Vec2 a, Vec2 b, float x) {
        return x == 0 ? a : x == 1 ? b : Vec2{a.x + (b.x - a.x) * x, a.y + (b.y - a.y) * x};
    };
    auto at = [&](float s, float t) { return lerp(lerp(c0, c1, s), lerp(c3, c2, s), t); };
    auto stored = [&](float s, float t) {
        float u = u0.x + (u1.x - u0.x) * s, v = u0.y + (u3.y - u0.y) * t;
        // SDL refuses a whole batch for a coordinate a rounding error outside 0…1.
        Vec2 own{std::clamp((u * wholeW - left) / float(width_), 0.0f, 1.0f),
                 std::clamp((v * wholeH - top) / float(height_), 0.0f, 1.0f)};
        if (!page_) return own;
        return Vec2{(float(pageX_) + own.x * float(width_)) / float(page_->width_),
                    (float(pageY_) + own.y * float(height_)) / float(page_->height_)};
    };
    const float s[4] = {s0, s1, s1, s0}, t[4] = {t0, t0, t1, t1};
    for (int i = 0; i < 4; ++i) {
        corners[i] = at(s[i], t[i]);
        uv[i] = stored(s[i], t[i]);
    }
    return true;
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
    // From here on update and both updateRegion calls refuse the texture, and it cannot be used as
    // a page.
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

namespace {
std::optional<Color4B> onlyColor(const Image& image) {
    const uint8_t *first = image.data(), *end = first + image.dataLength();
    for (const uint8_t* p = first + 4; p < end; p += 4)
        if (!std::equal(p, p + 4, first)) return std::nullopt;
    return image.pixel(0, 0);
}
}  // namespace

bool Texture::update(const Image& image) {
    if (image.empty() || renderTarget_) return false;
    markContentChanged();
    plain_ = onlyColor(image);
    placement_.reset();
    page_.reset();
    spots_.clear();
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

bool Texture::uploadRect(const Image& image, const SDL_Rect& rect, int dx, int dy) {
    const uint8_t* first = image.data() + std::size_t(rect.y) * image.pitch() + std::size_t(rect.x) * 4;
    const SDL_Rect to{rect.x + dx, rect.y + dy, rect.w, rect.h};
    bool opaque = true;
    for (int row = 0; row < rect.h && opaque; ++row)
        opaque = everyAlphaOpaque(first + row * image.pitch(), std::size_t(rect.w));
    bool whole = to.x == 0 && to.y == 0 && to.w == width_ && to.h == height_;
    // An opaque part keeps the flag only if the rest was opaque before; a translucent part clears
    // it, and only an opaque upload of the whole picture sets it again.
    opaque_ = opaque && (whole || opaque_);
    if (!Renderer::current()->usesPremultipliedAlpha())
        return SDL_UpdateTexture(device_, &to, first, int(image.pitch())) == 0;
    // Premultiplied a band of rows at a time: a copy of a whole large picture would double the memory
    // its upload takes at its peak.
    constexpr int kBandBytes = 256 << 10;
    // A picture 1024 wide takes 4096 bytes a row and so 64 rows a band; 150 rows go up as 64, 64
    // and 22. The clamp gives at least one row when a single row is larger than the band.
    const int bandRows = std::clamp(kBandBytes / (rect.w * 4), 1, rect.h);
    Image band(rect.w, bandRows);
    for (int top = 0; top < rect.h; top += bandRows) {
        SDL_Rect part{to.x, to.y + top, to.w, std::min(bandRows, rect.h - top)};
        for (int row = 0; row < part.h; ++row)
            premultiplyAlpha(first + std::size_t(top + row) * image.pitch(), band.data() + row * band.pitch(),
                             std::size_t(rect.w));
        if (SDL_UpdateTexture(device_, &part, band.data(), int(band.pitch())) != 0) return false;
    }
    return true;
}

bool Texture::updateRegion(const Image& image, int left, int top, int width, int height) {
    if (renderTarget_ || placement_ || page_ || !spots_.empty() || image.empty() || image.width() != width_ ||
        image.height() != height_)
        return false;
    int x0 = std::max(left, 0), y0 = std::max(top, 0);
    int x1 = int(std::min<long long>((long long)left + width, width_));
    int y1 = int(std::min<long long>((long long)top + height, height_));
    if (x1 <= x0 || y1 <= y0) return true;  // nothing of the picture to send
    markContentChanged();
    plain_.reset();  // most likely no longer one colour; sampling is right either way
    if (device_) return uploadRect(image, {x0, y0, x1 - x0, y1 - y0});
    if (waiting_.empty()) return false;  // lost with its renderer
    for (int row = y0; row < y1; ++row)
        std::copy_n(image.data() + row * image.pitch() + std::size_t(x0) * 4, std::size_t(x1 - x0) * 4,
                    waiting_.data() + row * waiting_.pitch() + std::size_t(x0) * 4);
    return true;
}

bool Texture::updateRegion(const Image& part, int left, int top) {
    if (renderTarget_ || placement_ || page_ || !spots_.empty() || part.empty() ||
        (!device_ && waiting_.empty()))
        return false;
    // The part of `part` that lands on the picture, in its own pixels.
    int x0 = std::max(0, -left), y0 = std::max(0, -top);
    // With a part 20 wide at left = -5 on a picture 10 wide, x0 is 5 and x1 is min(20, 10 + 5) =
    // 15, so its columns 5 to 14 land on 0 to 9; uploadRect adds left back.
    int x1 = int(std::min<long long>(part.width(), (long long)width_ - left));
    int y1 = int(std::min<long long>(part.height(), (long long)height_ - top));
    if (x1 <= x0 || y1 <= y0) return true;  // nothing of the picture to send
    markContentChanged();
    plain_.reset();  // most likely no longer one colour; sampling is right either way
    if (device_) return uploadRect(part, {x0, y0, x1 - x0, y1 - y0}, left, top);
    for (int row = y0; row < y1; ++row)
        std::copy_n(part.data() + row * part.pitch() + std::size_t(x0) * 4, std::size_t(x1 - x0) * 4,
                    waiting_.data() + std::size_t(top + row) * waiting_.pitch() + std::size_t(left + x0) * 4);
    return true;
}

SDL_Texture* Texture::getSDLTexture() {
    if (!spots_.empty()) choosePage();
    if (page_) return page_->getSDLTexture();
    lastDrawn() = this;
    if (!device_ && !waiting_.empty() && Renderer::current()) {
        // Moved out first, because upload empties waiting_ before it reads the image it was given.
        // The flag behind isOpaque is set by this upload, so callers ask for it afterwards.
        Image pixels = std::move(waiting_);
        upload(pixels);
    }
    return device_;
}

// To be called while the renderer still exists. An uploaded picture has no pixels left on this
// side, so getSDLTexture returns null for it until update supplies an image; one still waiting
// goes to the next renderer.
void Texture::releaseDeviceTextures() {
    for (Texture* texture : liveTextures())
        texture->destroyDevice();
}

std::size_t Texture::residentDeviceBytes() {
    return pixelBytes(true);
}

std::size_t Texture::liveBytes() {
    return pixelBytes(false);
}

std::size_t Texture::pixelBytes(bool onlyWithDeviceCopy) {
    std::size_t bytes = 0;
    // Four bytes a pixel: 100 by 50 is 20000. A picture on a page has no device copy of its own,
    // so the device total counts its pixels only through the page.
    for (const Texture* texture : liveTextures())
        if (texture->device_ || !onlyWithDeviceCopy)
            bytes += std::size_t(texture->width_) * std::size_t(texture->height_) * 4;
    return bytes;
}

}  // namespace engine
