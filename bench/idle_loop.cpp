// The yardstick for a still window: SDL's GL ES 2 renderer with vsync, clearing and presenting every
// frame and nothing else. Prints the CPU seconds (user + system) the process spent over the run.
//   bench_idle_loop [WxH] [seconds]
#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 960;
    double seconds = 10;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s [WxH] [seconds]\n", argv[0]);
        return 2;
    }
    if (argc > 2) seconds = std::atof(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_Window* window = SDL_CreateWindow("idle loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    double start = cpuSeconds();
    Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000);
    unsigned frames = 0;
    for (bool quit = false; !quit && SDL_GetTicks64() < end; ++frames) {
        Uint64 frameStart = SDL_GetTicks64();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        // Without a display that waits for vertical blank (Xvfb), hold the frame to 60 a second as the
        // game's loop does.
        Uint64 spent = SDL_GetTicks64() - frameStart;
        if (spent < 16) SDL_Delay(Uint32(16 - spent));
    }
    std::printf("frames %u cpu_seconds %.3f over %.1f s\n", frames, cpuSeconds() - start, seconds);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
