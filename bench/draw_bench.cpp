// One painting event on a 512 × 512 canvas — a disc and a band of 11-pixel steps for moves of 1, 10
// and 100 points at radius 25 and 40 — by the engine, by the plain rules (every stamp pixel by pixel)
// and as a memcpy of as many bytes as the event paints. The upload counter is held at 0, so no event
// uploads; the two uploads (whole canvas, painted rectangle) are measured on their own.
//
// Arguments: radius, move.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Sprite.h"
#include "tests/unit/toolkit/PlainPainting.h"
#include "toolkit/DrawManager.h"

using namespace engine;

namespace {

constexpr int kSide = 512;

Image pattern(uint8_t seed) {
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.setPixel(x, y, {uint8_t(x + seed), uint8_t(y * 3 + seed), uint8_t(x ^ y), 255});
    return image;
}

// The canvas and target pictures, written once to a folder of their own.
struct Pictures {
    Pictures() {
        folder = std::filesystem::temp_directory_path() / ("quiltora-draw-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        canvasPath = (folder / "canvas.png").string();
        targetPath = (folder / "target.png").string();
        if (!canvas.savePng(canvasPath) || !target.savePng(targetPath)) std::abort();
    }
    ~Pictures() { std::filesystem::remove_all(folder); }
    Image canvas = pattern(1), target = pattern(77);
    std::filesystem::path folder;
    std::string canvasPath, targetPath;
};

Pictures& pictures() {
    static Pictures shared;
    return shared;
}

// A move of `move` points through the canvas's middle, a little uphill, so the band steps in x.
Vec2 moveFrom(int move) {
    return {kSide / 2 - move / 2.0f + 0.3f, kSide / 2 - move / 4.0f + 0.6f};
}
Vec2 moveTo(int move) {
    return {kSide / 2 + move / 2.0f + 0.3f, kSide / 2 + move / 4.0f + 0.6f};
}

// The pixels one event paints: how many, and their bounds in buffer rows (top first).
struct Painted {
    std::size_t count = 0;
    int left = kSide, top = kSide, right = -1, bottom = -1;
};
Painted painted(int radius, int move) {
    painting_testing::PlainPainting plain(pictures().canvas, pictures().target);
    plain.began(moveFrom(move));
    plain.event(moveTo(move), radius, true);
    Painted result;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (plain.canvas.pixel(x, y) == pictures().canvas.pixel(x, y)) continue;
            ++result.count;
            result.left = std::min(result.left, x);
            result.right = std::max(result.right, x);
            result.top = std::min(result.top, y);
            result.bottom = std::max(result.bottom, y);
        }
    return result;
}

void paintingArgs(benchmark::internal::Benchmark* b) {
    for (int radius : {25, 40})
        for (int move : {1, 10, 100})
            b->Args({radius, move});
}

void BM_PaintEngine(benchmark::State& state) {
    const int radius = int(state.range(0)), move = int(state.range(1));
    Pictures& p = pictures();
    RefPtr<Sprite> node = Sprite::create();
    DrawManager* draw = DrawManager::getInstance();
    for (auto _ : state) {
        draw->setDrawLockNum(0);
        draw->onDrawBegan(moveFrom(move));
        draw->onDrawImage(node.get(), moveTo(move), p.canvasPath, p.targetPath, DRAW_COPY, radius, true);
    }
    state.counters["pixels"] = double(painted(radius, move).count);
}
BENCHMARK(BM_PaintEngine)->Apply(paintingArgs);

void BM_PaintPlainRules(benchmark::State& state) {
    const int radius = int(state.range(0)), move = int(state.range(1));
    painting_testing::PlainPainting plain(pictures().canvas, pictures().target);
    for (auto _ : state) {
        plain.lockNum = 0;
        plain.began(moveFrom(move));
        plain.event(moveTo(move), radius, true);
        benchmark::DoNotOptimize(plain.canvas.data());
    }
}
BENCHMARK(BM_PaintPlainRules)->Apply(paintingArgs);

void BM_PaintMemcpy(benchmark::State& state) {
    const std::size_t bytes = painted(int(state.range(0)), int(state.range(1))).count * 4;
    Image canvas = pictures().canvas;
    const Image& target = pictures().target;
    for (auto _ : state) {
        std::memcpy(canvas.data(), target.data(), bytes);
        benchmark::DoNotOptimize(canvas.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintMemcpy)->Apply(paintingArgs);

// Sending the canvas to the node's texture on the headless GL renderer: the whole canvas, or the
// rectangle one event of radius 40 and a move of 10 paints.
void BM_UploadCanvas(benchmark::State& state) {
    static std::unique_ptr<RenderContext> context = [] {
        RenderContextOptions options;
        options.width = 64;
        options.height = 64;
        options.headless = true;
        return RenderContext::create(options);
    }();
    if (!context) std::abort();
    const bool whole = state.range(0) != 0;
    Image canvas = pictures().canvas;
    RefPtr<Texture> texture = Texture::create(canvas);
    const Painted box = painted(40, 10);
    for (auto _ : state) {
        if (whole)
            texture->update(canvas);
        else
            texture->updateRegion(canvas, box.left, box.top, box.right - box.left + 1,
                                  box.bottom - box.top + 1);
    }
    state.counters["pixels"] =
        whole ? double(kSide * kSide) : double(box.right - box.left + 1) * (box.bottom - box.top + 1);
}
BENCHMARK(BM_UploadCanvas)->ArgName("whole")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
