// The peer: the moving-sprite workload of render_bench.cpp's BM_MovingSprites drawn with SFML's vertex
// array into a 1080 × 1920 window, shown and finished each frame. SFML needs an X display: run it
// under xvfb-run. Only a yardstick; nothing of the game uses SFML.
#include <benchmark/benchmark.h>
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <memory>

#include "bench/MovingSprites.h"

using bench::kHeight;
using bench::kMovingSide;
using bench::kWidth;

namespace {

sf::RenderWindow& window() {
    static auto shared = [] {
        auto w =
            std::make_unique<sf::RenderWindow>(sf::VideoMode(kWidth, kHeight), "sprites", sf::Style::None);
        w->setVerticalSyncEnabled(false);
        return w;
    }();
    return *shared;
}

void BM_SfmlVertexArray(benchmark::State& state) {
    const int count = int(state.range(0));
    sf::RenderWindow& target = window();
    sf::Image pixels;
    pixels.create(kMovingSide, kMovingSide, sf::Color(255, 180, 60, 255));
    sf::Texture dot;
    dot.loadFromImage(pixels);
    sf::VertexArray quads(sf::Quads, std::size_t(count) * 4);
    const float half = kMovingSide / 2.0f;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < count; ++i) {
            bench::MovingPoint at = bench::movingPointAt(i, frame);
            float left = at.x - half, top = float(kHeight) - at.y - half;
            sf::Vertex* q = &quads[std::size_t(i) * 4];
            q[0] = sf::Vertex({left, top}, {0, 0});
            q[1] = sf::Vertex({left + kMovingSide, top}, {float(kMovingSide), 0});
            q[2] =
                sf::Vertex({left + kMovingSide, top + kMovingSide}, {float(kMovingSide), float(kMovingSide)});
            q[3] = sf::Vertex({left, top + kMovingSide}, {0, float(kMovingSide)});
        }
        target.clear(sf::Color::Black);
        target.draw(quads, sf::RenderStates(&dot));
        target.display();
        glFinish();
    }
}

}  // namespace

BENCHMARK(BM_SfmlVertexArray)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
