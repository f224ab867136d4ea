/*
 * Turns quads in world space into batches of SDL vertices and sends them to the window, a texture
 * or a recording. drawTexture and drawQuad ask the texture for its device copy, trim the quad to
 * the stored pixels and pass it to appendQuad, which maps it to the current target and lets
 * batchFor pick a batch. flush hands the waiting batches to sendBatch, which either copies them
 * into the target's recording or draws them through drawGeometry. Target and clip are read when a
 * batch is sent, not when it is queued, so a change of either must flush first.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlesQuadDrawer.h"
#include "engine/render/PixelOps.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
Renderer* g_current = nullptr;

uint8_t channel(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Within a 64th of a pixel, as a turn by a right angle leaves it: what is dropped under a cover lies
// a pixel inside its bounds (batch bounds are grown by one), so that much slant uncovers none of it.
bool axisAligned(const SDL_FPoint (&c)[4]) {
    auto same = [](float a, float b) { return std::abs(a - b) < 1.0f / 64; };
    // The first case has a level bottom edge (a turn by 0 or 180 degrees), the second an upright
    // one (90 or 270). At other angles the bounds take in corners the quad leaves uncovered, so
    // they cannot serve as a cover.
    return (same(c[0].y, c[1].y) && same(c[1].x, c[2].x) && same(c[2].y, c[3].y) && same(c[3].x, c[0].x)) ||
           (same(c[0].x, c[1].x) && same(c[1].y, c[2].y) && same(c[2].x, c[3].x) && same(c[3].y, c[0].y));
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, bool premultipliedAlpha, std::unique_ptr<GlesQuadDrawer> indexed)
    : sdl_(sdl), premultiplied_(premultipliedAlpha), indexed_(std::move(indexed)) {
    // The GL path blends premultiplied colour only.
    if (!premultiplied_) indexed_.reset();
    useIndexed_ = indexed_ != nullptr;
    if (premultiplied_) {
        normal_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        // Light adds up, while coverage still composes like normal drawing.
        additive_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                               SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                               SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    } else {
        // SDL's own modes multiply the source colour by its alpha while blending, so on this path
        // vertexColor and the texture upload leave colours straight; premultiplying as well would
        // apply alpha twice.
        normal_ = SDL_BLENDMODE_BLEND;
        additive_ = SDL_BLENDMODE_ADD;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    targets_.push_back({nullptr, w, h, false, {}, nullptr});
    g_current = this;
}

Renderer::~Renderer() {
    // The queued work is called while the GL drawer and the target stack still exist, so a
    // callback told false can still draw with this renderer.
    runFrameWork(false);
    indexed_.reset();
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::current() {
    return g_current;
}

bool Renderer::setIndexedBatches(bool on) {
    flush();
    useIndexed_ = on && indexed_;
    return useIndexed_;
}

SDL_BlendMode Renderer::sdlBlendMode(BlendMode mode) const {
    return mode == BlendMode::Additive ? additive_ : normal_;
}

// The y axis flips for targets whose first row is the top: in a window 1024 high, world y 1000
// lands at 24. With rowsBottomUp it stays 1000.
SDL_FPoint Renderer::toTarget(Vec2 world) const {
    const Target& t = targets_.back();
    return {world.x, t.rowsBottomUp ? world.y : float(t.height) - world.y};
}

SDL_Color Renderer::vertexColor(Color4B c) const {
    if (premultiplied_) c = premultiplied(c);
    return {c.r, c.g, c.b, c.a};
}

void Renderer::drawTexture(Texture* texture, const VisitState& state, const Rect& local, const UvRect& uv,
                           BlendMode blend, Color4B tint) {
    if (!texture) return;
    // Must come before fitQuad: getSDLTexture may pick or change the page a packed picture is
    // drawn from, and fitQuad computes the coordinates for the page held at that moment. It also
    // uploads waiting pixels, which settles isOpaque.
    SDL_Texture* device = texture->getSDLTexture();
    float alpha = state.opacity * tint.a;
    // At one level of 255 or less a quad moves no pixel by more than one level: the game keeps places
    // "there but not shown yet" at opacity 1, and blending them would cost as much as showing them.
    if (!device || alpha < 1.5f) return;
    Color4B color{uint8_t(state.color.r * tint.r / 255), uint8_t(state.color.g * tint.g / 255),
                  uint8_t(state.color.b * tint.b / 255), channel(alpha)};
    const AffineTransform& m = state.transform;
    Vec2 world[4] = {m.apply({local.minX(), local.minY()}), m.apply({local.maxX(), local.minY()}),
                     m.apply({local.maxX(), local.maxY()}), m.apply({local.minX(), local.maxY()})};
    Vec2 coords[4] = {{uv.left, uv.bottom}, {uv.right, uv.bottom}, {uv.right, uv.top}, {uv.left, uv.top}};
    if (!texture->fitQuad(world, coords)) return;
    noteSampled(texture);
    bool opaque = texture->isOpaque();
    if (!fillIfPlain(*texture, device, opaque, color)) return;
    appendQuad(device, opaque, blend, world, coords, vertexColor(color));
}

// The picture's colour multiplies the tint, and the null device lets fills from different pictures
// share one untextured batch. For a picture that is not of one colour nothing is changed and the
// answer is true.
bool Renderer::fillIfPlain(const Texture& texture, SDL_Texture*& device, bool& opaque, Color4B& color) {
    const std::optional<Color4B>& plain = texture.plainColor();
    if (!plain) return true;
    // Adding 127 rounds to nearest: 3 times 128 is 384, and 511 / 255 gives 2, where plain
    // division would give 1.
    auto times = [](uint8_t a, uint8_t b) { return uint8_t((a * b + 127) / 255); };
    color = {times(color.r, plain->r), times(color.g, plain->g), times(color.b, plain->b),
             times(color.a, plain->a)};
    device = nullptr;
    opaque = plain->a == 255;
    return color.a > 1;  // as drawTexture
}

void Renderer::drawQuad(Texture* texture, const Vec2 (&world)[4], const Vec2 (&uv)[4], Color4B color,
                        BlendMode blend) {
    if (color.a <= 1) return;  // as drawTexture
    SDL_Texture* device = nullptr;
    if (texture && !(device = texture->getSDLTexture())) return;
    Vec2 corners[4] = {world[0], world[1], world[2], world[3]}, coords[4] = {uv[0], uv[1], uv[2], uv[3]};
    if (texture && !texture->fitQuad(corners, coords)) return;
    bool opaque = true;
    if (texture) {
        noteSampled(texture);
        opaque = texture->isOpaque();
        if (!fillIfPlain(*texture, device, opaque, color)) return;
    }
    appendQuad(device, opaque, blend, corners, coords, vertexColor(color));
}

void Renderer::appendQuad(SDL_Texture* texture, bool opaque, BlendMode blend, const Vec2 (&world)[4],
                          const Vec2 (&uv)[4], SDL_Color color) {
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = toTarget(world[i]);
    SDL_FRect bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};  // x, y, right, bottom
    for (const SDL_FPoint& p : corners) {
        bounds.x = std::min(bounds.x, p.x);
        bounds.y = std::min(bounds.y, p.y);
        bounds.w = std::max(bounds.w, p.x);
        bounds.h = std::max(bounds.h, p.y);
    }
    // A quad wholly off the target (a bar slid away) or outside its clip covers no pixel: it takes no
    // place in a batch, and no draw of its own.
    const Target& target = targets_.back();
    float left = 0, top = 0, right = float(target.width), bottom = float(target.height);
    SDL_Rect clip;
    if (clipRect(target, clip)) {
        left = std::max(left, float(clip.x));
        top = std::max(top, float(clip.y));
        right = std::min(right, float(clip.x + clip.w));
        bottom = std::min(bottom, float(clip.y + clip.h));
    }
    if (bounds.w <= left || bounds.x >= right || bounds.h <= top || bounds.y >= bottom) return;
    // Done before batchFor: once queued, a quad that fills the visible part would lie within its
    // own cover and be dropped with the rest. Additive or translucent quads let what is under them
    // through, and a slanted one does not fill its bounds, so none of these may hide anything.
    if (opaque && color.a == 255 && blend == BlendMode::Normal && axisAligned(corners))
        dropCovered({std::max(bounds.x, left), std::max(bounds.y, top), std::min(bounds.w, right),
                     std::min(bounds.h, bottom)},
                    {left, top, right, bottom});
    // A pixel more each way: quads that only touch may share the pixels along the seam.
    bounds = {bounds.x - 1, bounds.y - 1, bounds.w - bounds.x + 2, bounds.h - bounds.y + 2};
    Batch& batch = batchFor(texture, blend, bounds);
    for (int i = 0; i < 4; ++i)
        batch.vertices.push_back({corners[i], color, {uv[i].x, uv[i].y}});
    batch.tinted |= (color.r & color.g & color.b & color.a) != 255;
    batch.translucent |= !opaque || color.a != 255;
    ++stats_.quads;
}

namespace {
// Touching edges do not count, but the bounds compared here are grown: quads from 0 to 10 and 10
// to 20 become -1 to 11 and 9 to 21, which do overlap and so keep their order.
bool overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
SDL_FRect united(const SDL_FRect& a, const SDL_FRect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
// How many batches back a quad looks for its own; enough for a screen, bounded for many textures.
constexpr std::size_t kLookBack = 16;
}  // namespace

void Renderer::dropCovered(const SDL_FRect& cover, const SDL_FRect& visible) {
    // Rectangles here are left, top, right, bottom. A batch's bounds are a pixel wider than its
    // quads, so one inside the cover has no pixel the cover leaves showing.
    std::size_t kept = 0;
    // Clipping a batch's bounds to the visible part first lets a full-screen cover hide a batch at
    // the very edge: grown bounds starting at -1 count as 0. Kept batches move forward in their
    // order by swapping, so the emptied ones end up behind pending_ with their storage, ready for
    // batchFor.
    for (std::size_t i = 0; i < pending_; ++i) {
        Batch& batch = batches_[i];
        const SDL_FRect& b = batch.bounds;
        bool covered = std::max(b.x, visible.x) >= cover.x && std::max(b.y, visible.y) >= cover.y &&
                       std::min(b.x + b.w, visible.w) <= cover.w && std::min(b.y + b.h, visible.h) <= cover.h;
        if (covered) {
            stats_.quads -= unsigned(batch.vertices.size() / 4);
            batch.vertices.clear();
            continue;
        }
        if (kept != i) std::swap(batches_[kept], batch);
        ++kept;
    }
    pending_ = kept;
}

Renderer::Batch& Renderer::batchFor(SDL_Texture* texture, BlendMode blend, const SDL_FRect& bounds) {
    // Walks from the newest batch back. A match is tested before the overlap, as quads within one
    // batch are drawn in the order they were added. Any other batch the quad overlaps ends the
    // search, since joining an older one would put the quad beneath it.
    for (std::size_t back = 0; back < std::min(pending_, kLookBack); ++back) {
        Batch& batch = batches_[pending_ - 1 - back];
        if (batch.texture == texture && batch.blend == blend) {
            batch.bounds = united(batch.bounds, bounds);
            return batch;
        }
        if (overlap(batch.bounds, bounds)) break;
    }
    // Growing can move the batches, so a returned reference must not be kept across calls. A
    // reused batch has no vertices left, but its flags are old and are reset here.
    if (pending_ == batches_.size()) batches_.emplace_back();
    Batch& fresh = batches_[pending_++];
    fresh.texture = texture;
    fresh.blend = blend;
    fresh.tinted = fresh.translucent = false;
    fresh.bounds = bounds;
    return fresh;
}

// Only a repeat directly after itself is folded: A, A, B, A is listed as A, B, A. The content
// version is what reveals new pixels under an unchanged device texture and unchanged vertices.
void Renderer::noteSampled(Texture* texture) {
    Recording* recording = targets_.back().recording.get();
    if (!recording) return;
    auto& sampled = recording->sampled;
    if (sampled.empty() || sampled.back().first.get() != texture)
        sampled.emplace_back(texture, texture->contentVersion());
}

void Renderer::flush() {
    for (std::size_t i = 0; i < pending_; ++i) {
        sendBatch(batches_[i]);
        batches_[i].vertices.clear();
    }
    pending_ = 0;
}

void Renderer::sendBatch(Batch& batch) {
    SDL_Rect clip;
    bool clipped = clipRect(targets_.back(), clip);
    if (Recording* recording = targets_.back().recording.get()) {
        Recording::Batch recorded;
        static_cast<QuadBatch&>(recorded) = batch;
        recorded.clipped = clipped;
        recorded.clip = clip;
        recording->batches.push_back(std::move(recorded));
        return;
    }
    drawGeometry(batch, clipped ? &clip : nullptr);
}

void Renderer::drawGeometry(const QuadBatch& batch, const SDL_Rect* clip) {
    const std::vector<SDL_Vertex>& vertices = batch.vertices;
    SDL_Texture* texture = batch.texture;
    int quads = int(vertices.size() / 4);
    if (useIndexed_) {
        using Blending = GlesQuadDrawer::Blending;
        Blending blending = batch.blend == BlendMode::Additive ? Blending::Additive
                            : batch.translucent                ? Blending::Normal
                                                               : Blending::Opaque;
        bool window = targets_.back().texture == nullptr;
        stats_.drawCalls +=
            indexed_->draw(texture, vertices.data(), quads, batch.tinted, blending, window, clip);
        return;
    }
    while (quadIndices_.size() < std::size_t(quads) * 6) {
        int base = int(quadIndices_.size() / 6) * 4;
        for (int i : {0, 1, 2, 0, 2, 3})
            quadIndices_.push_back(base + i);
    }
    // A null clip switches clipping off, so the clip of the batch before does not linger. SDL
    // takes the blend mode from the texture if there is one, else from the renderer's draw state,
    // and either may still hold the mode of an earlier batch.
    SDL_RenderSetClipRect(sdl_, clip);
    SDL_BlendMode mode = sdlBlendMode(batch.blend);
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(sdl_, mode);
    SDL_RenderGeometry(sdl_, texture, vertices.data(), int(vertices.size()), quadIndices_.data(), quads * 6);
    ++stats_.drawCalls;
}

void Renderer::applyTarget() {
    // A recording has no texture, and null would mean the window, so SDL's target is left as it
    // is; endRecording sets the one beneath again.
    if (!targets_.back().recording) SDL_SetRenderTarget(sdl_, targets_.back().texture);
}

bool Renderer::clipRect(const Target& t, SDL_Rect& out) {
    if (t.clips.empty()) return false;
    const Rect& c = t.clips.back();
    // Rounded outward, so a pixel partly inside the clip is kept: world y 10.5 to 20.2 in a target
    // 100 high becomes 10 to 21, thus y 79 and height 11 from the top.
    int x0 = int(std::floor(c.minX())), x1 = int(std::ceil(c.maxX()));
    int y0 = int(std::floor(c.minY())), y1 = int(std::ceil(c.maxY()));
    out = {x0, t.rowsBottomUp ? y0 : t.height - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    return true;
}

void Renderer::pushTarget(SDL_Texture* target, int width, int height, bool rowsBottomUp) {
    flush();
    targets_.push_back({target, width, height, rowsBottomUp, {}, nullptr});
    applyTarget();
}

void Renderer::beginRecording(int width, int height, bool rowsBottomUp) {
    flush();
    targets_.push_back({nullptr, width, height, rowsBottomUp, {}, std::make_unique<Recording>()});
}

Recording Renderer::endRecording() {
    // A target pushed during the recording must be popped before this, else the top of the stack
    // is not the recording and an empty one comes back. The flush has to precede the move, as it
    // is what stores the last batches.
    if (!targets_.back().recording) return {};
    flush();
    Recording recording = std::move(*targets_.back().recording);
    targets_.pop_back();
    applyTarget();
    return recording;
}

void Renderer::replay(const Recording& recording, const SDL_Rect* within) {
    // What is queued belongs beneath the recording. The recorded batches skip the queue and keep
    // the pixels they were mapped to, so the current target should have the recording's height and
    // row order.
    flush();
    for (const Recording::Batch& batch : recording.batches) {
        if (!within) {
            drawGeometry(batch, batch.clipped ? &batch.clip : nullptr);
            continue;
        }
        SDL_Rect clip = *within;
        if (!batch.clipped || SDL_IntersectRect(&batch.clip, within, &clip)) drawGeometry(batch, &clip);
    }
}

bool Recording::operator==(const Recording& other) const {
    auto sameVertex = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
               a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
               a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
    };
    auto sameBatch = [&](const Batch& a, const Batch& b) {
        if (a.texture != b.texture || a.blend != b.blend || a.clipped != b.clipped) return false;
        if (a.clipped &&
            (a.clip.x != b.clip.x || a.clip.y != b.clip.y || a.clip.w != b.clip.w || a.clip.h != b.clip.h))
            return false;
        return std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), b.vertices.end(),
                          sameVertex);
    };
    return sampled == other.sampled &&
           std::equal(batches.begin(), batches.end(), other.batches.begin(), other.batches.end(), sameBatch);
}

void Renderer::popTarget() {
    if (targets_.size() <= 1) return;
    flush();
    targets_.pop_back();
    applyTarget();
}

void Renderer::setWindowSize(int width, int height) {
    targets_.front().width = width;
    targets_.front().height = height;
}

void Renderer::pushClip(const Rect& world) {
    flush();
    auto& clips = targets_.back().clips;
    Rect r = world;
    if (!clips.empty()) {
        const Rect& outer = clips.back();
        float x0 = std::max(r.minX(), outer.minX()), y0 = std::max(r.minY(), outer.minY());
        float x1 = std::min(r.maxX(), outer.maxX()), y1 = std::min(r.maxY(), outer.maxY());
        // Clips that do not meet give size zero, not a negative one: 150 to 200 inside 0 to 100
        // has its left at 150, its right at 100 and so width 0.
        r = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    clips.push_back(r);
}

void Renderer::popClip() {
    auto& clips = targets_.back().clips;
    if (clips.empty()) return;
    flush();
    clips.pop_back();
}

void Renderer::runWithNextFrame(std::function<void(bool)> work) {
    if (work) frameWork_.push_back(std::move(work));
}

void Renderer::runFrameWork(bool drawn) {
    // Work queued while this runs waits for the frame after.
    std::vector<std::function<void(bool)>> due;
    due.swap(frameWork_);
    // The loop walks the local list; a callback that queues more work would otherwise grow the
    // vector being walked.
    for (auto& work : due)
        work(drawn);
}

}  // namespace engine
