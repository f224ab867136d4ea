// One frame of many 64-px sprites at 1080 × 1920 on the headless GL renderer, beside a raw loop that
// hands SDL the same quads one SDL_RenderGeometry call at a time. Both draw into a window-sized
// texture, show it and wait for the GPU to finish, as RenderContext::renderFrame does.
//
// Arguments: sprites, textures. Sprites come in runs that share a texture (as a screen's trees do);
// each sprite is turned and scaled so every quad takes the full affine path.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/HeadlessContext.h"
#include "bench/MovingSprites.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/GridNode.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TiledFadeOut.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kSide = 64;

RenderContext& context() {
    return bench::headlessContext();
}

void finishGpu() {
    context().finishDrawing();
}

struct SpriteField {
    SpriteField(int sprites, int textureCount) {
        context();
        Director* director = Director::getInstance();
        director->reset();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        for (int t = 0; t < textureCount; ++t) {
            Image picture(kSide, kSide);
            picture.fill({uint8_t(40 + 25 * t), uint8_t(200 - 20 * t), 180, 200});
            textures.emplace_back(Texture::create(picture));
        }
        std::srand(7);
        for (int i = 0; i < sprites; ++i) {
            Sprite* sprite =
                Sprite::createWithTexture(textures[std::size_t(i) * textureCount / sprites].get());
            sprite->setPosition(float(std::rand() % kWidth), float(std::rand() % kHeight));
            sprite->setRotation(float(std::rand() % 360));
            sprite->setScale(0.8f + (std::rand() % 40) / 100.0f);
            scene->addChild(sprite);
        }
        director->stepFrame(0);
    }
    ~SpriteField() { Director::getInstance()->reset(); }
    std::vector<RefPtr<Texture>> textures;
};

void BM_RendererFrame(benchmark::State& state) {
    SpriteField field(int(state.range(0)), int(state.range(1)));
    RenderContext& ctx = context();
    for (auto _ : state) {
        ctx.renderFrame();
        finishGpu();
    }
    state.counters["calls/frame"] = ctx.getLastFrameStats().drawCalls;
    state.counters["quads/frame"] = ctx.getLastFrameStats().quads;
}

// The same quads, computed once, one SDL_RenderGeometry call each.
void BM_RawGeometryLoop(benchmark::State& state) {
    SpriteField field(int(state.range(0)), int(state.range(1)));
    SDL_Renderer* sdl = context().renderer().getSDLRenderer();
    struct Quad {
        SDL_Texture* texture;
        SDL_Vertex vertices[4];
    };
    std::vector<Quad> quads;
    for (Node* node : Director::getInstance()->getRunningScene()->getChildren()) {
        auto* sprite = static_cast<Sprite*>(node);
        AffineTransform m = sprite->getNodeToWorldTransform();
        Quad q{sprite->getTexture()->getSDLTexture(), {}};
        const Vec2 corners[4] = {{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}};
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            Vec2 p = m.apply(corners[k]);
            q.vertices[k] = {{p.x, kHeight - p.y}, {255, 255, 255, 255}, uv[k]};
        }
        quads.push_back(q);
    }
    SDL_Texture* frame =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    SDL_BlendMode premultiplied = context().renderer().sdlBlendMode(BlendMode::Normal);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        SDL_SetRenderTarget(sdl, frame);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Quad& q : quads) {
            SDL_SetTextureBlendMode(q.texture, premultiplied);
            SDL_RenderGeometry(sdl, q.texture, q.vertices, 4, indices, 6);
        }
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_RenderCopy(sdl, frame, nullptr, nullptr);
        SDL_RenderPresent(sdl);
        finishGpu();
    }
    SDL_DestroyTexture(frame);
    state.counters["calls/frame"] = double(quads.size());
}

// The fill floor: an empty scene, so one full-window clear and present.
void BM_EmptyFrame(benchmark::State& state) {
    SpriteField field(0, 1);
    RenderContext& ctx = context();
    for (auto _ : state) {
        ctx.renderFrame();
        finishGpu();
    }
}

// The curtain's dissolve: a window-sized picture and a few sprites under a tiled node that a
// TiledFadeOut turns into shrinking tiles, one frame of the action after another.
void BM_TiledDissolveFrame(benchmark::State& state) {
    SpriteField field(int(state.range(0)), 8);
    Scene* scene = Director::getInstance()->getRunningScene();
    RefPtr<GridNode> grid(GridNode::create());
    Image backdrop(kWidth, kHeight);
    backdrop.fill({250, 220, 230, 255});
    RefPtr<Texture> backdropTexture(Texture::create(backdrop));
    Sprite* picture = Sprite::createWithTexture(backdropTexture.get());
    picture->setAnchorPoint({0, 0});
    grid->addChild(picture);
    std::vector<RefPtr<Node>> sprites(scene->getChildren().begin(), scene->getChildren().end());
    for (auto& sprite : sprites) {
        sprite->removeFromParent(false);
        grid->addChild(sprite.get());
    }
    scene->addChild(grid.get());
    RenderContext& ctx = context();
    Director* director = Director::getInstance();
    for (auto _ : state) {
        if (grid->getNumberOfRunningActions() == 0) grid->runAction(TiledFadeOut::create(1.0, 12, 16));
        director->stepFrame(1.0 / 60);
        ctx.renderFrame();
        finishGpu();
    }
}

Image movingPicture() {
    Image picture(bench::kMovingSide, bench::kMovingSide);
    picture.fill({255, 180, 60, 255});
    return picture;
}

// Small sprites of one picture that all move every frame, the peer benchmark's workload
// (sfml_sprites_bench.cpp draws the same with SFML's vertex array). Arguments: sprites, and 1 for
// batches through GL ES 2 or 0 for SDL's geometry call.
void BM_MovingSprites(benchmark::State& state) {
    const int count = int(state.range(0));
    if (context().renderer().setIndexedBatches(state.range(1) != 0) != (state.range(1) != 0)) {
        state.SkipWithError("no GL ES 2 batches on this renderer");
        return;
    }
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    RefPtr<Texture> dot(Texture::create(movingPicture()));
    std::vector<Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithTexture(dot.get());
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    director->stepFrame(0);
    RenderContext& ctx = context();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < count; ++i) {
            bench::MovingPoint at = bench::movingPointAt(i, frame);
            sprites[std::size_t(i)]->setPosition(at.x, at.y);
        }
        ctx.renderFrame();
        finishGpu();
    }
    state.counters["calls/frame"] = ctx.getLastFrameStats().drawCalls;
    ctx.renderer().setIndexedBatches(true);
    director->reset();
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int sprites : {1000, 10000})
        for (int textures : {1, 8})
            b->Args({sprites, textures});
}

}  // namespace

BENCHMARK(BM_RendererFrame)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MovingSprites)->ArgsProduct({{10000, 50000}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiledDissolveFrame)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawGeometryLoop)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
