#include "hosts/desktop/DesktopHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Director.h"
#include "engine/render/RenderContext.h"
#include "hosts/GameSetup.h"
#include "hosts/desktop/DesktopHostChannel.h"
#include "hosts/desktop/DesktopInput.h"

namespace hosts {

namespace {
constexpr double kDesignWidth = 680, kDesignHeight = 1024;
// Room left around the window for its frame and the desktop's panels.
constexpr double kScreenShare = 0.92;
// A stalled frame (a dragged window, a debugger) must not make the game jump.
constexpr double kLongestFrame = 0.1;

// The largest window at the design's aspect that fits the usable part of the main screen.
SDL_Point fittingWindow() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {int(kDesignWidth), int(kDesignHeight)};
    // Height leads: with 1920 × 1040 usable, 1040 × 0.92 is 956.8 and the width 635.4, so the
    // window is 635 × 956. Only when that is too wide does the width lead.
    double height = usable.h * kScreenShare;
    double width = height * kDesignWidth / kDesignHeight;
    if (width > usable.w * kScreenShare) {
        width = usable.w * kScreenShare;
        height = width * kDesignHeight / kDesignWidth;
    }
    return {std::max(1, int(width)), std::max(1, int(height))};
}

// The Android host's stand-in, answering from the command line, the locale and the build's settings
// (the game's page is the homepage of its AppStream metadata).
void installDesktopHost(const HostOptions& options) {
    HostChannel::install(std::make_unique<DesktopHostChannel>(DesktopHostSettings{
        options.bannerHeight, options.hostMissing, options.privacyUrl.value_or(QUILTORA_PRIVACY_URL),
        messagesLocale(std::getenv), options.language, options.country, options.simulatedAdverts,
        options.privacyFile, QUILTORA_GAME_PAGE}));
}

double secondsSince(Uint64 start) {
    return double(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
}

void runFrames(engine::RenderContext& render, DesktopInput& input, const bool& quit) {
    auto* director = engine::Director::getInstance();
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit && !director->hasEnded()) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                render.windowExposed();
            input.handle(event);
        }
        director->stepFrame(std::min(secondsSince(last), kLongestFrame));
        last = frameStart;
        if (!input.isMinimised()) render.renderFrame();
        double idle = director->getAnimationInterval() - secondsSince(frameStart);
        if (idle > 0) SDL_Delay(Uint32(idle * 1000));
    }
}
}  // namespace

int runDesktop(const HostOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "quiltora: no display: " << SDL_GetError() << '\n';
        return 1;
    }
    SDL_Point size = options.width ? SDL_Point{*options.width, *options.height} : fittingWindow();
    prepareGame(options);
    int status = 0;
    if (auto render = engine::RenderContext::create({size.x, size.y, false, "Quiltora", true})) {
        AppDelegate app;
        bool quit = false;
        SDL_GetWindowSize(render->window(), &size.x, &size.y);
        // Redrawing only what changed costs about half the CPU of whole frames even on the busy home
        // screen, and nothing on a still one.
        render->setRedrawChangesOnly(options.redrawChanges.value_or(true));
        DesktopInput input({[&app] { app.applicationDidEnterBackground(); },
                            [&app] { app.applicationWillEnterForeground(); }, [&quit] { quit = true; }},
                           size.x, size.y);
        installDesktopHost(options);
        if (auto audio = engine::SdlMixerAudio::open()) engine::AudioEngine::install(std::move(audio));
        app.applicationDidFinishLaunching();
        runFrames(*render, input, quit);
        engine::Director::getInstance()->reset();
        engine::AudioEngine::install(nullptr);  // closes the output device
    } else {
        std::cerr << "quiltora: cannot open the window\n";
        status = 1;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

}  // namespace hosts
