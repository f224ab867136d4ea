// quiltora: the game in a window, or with --headless, driven by a script on a virtual clock.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/AssetsFolder.h"
#include "hosts/HostOptions.h"
#include "hosts/PatternCommand.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/headless/HeadlessHost.h"

#ifdef __GLIBC__  // defined by the standard headers above
#include <malloc.h>
#endif

namespace {
// The build's places (QUILTORA_BUILD_* from the hosts, QUILTORA_INSTALLED_ASSETS from the install rules).
const hosts::AssetsPlaces kAssetsPlaces{QUILTORA_BUILD_FOLDER, QUILTORA_BUILD_ASSETS,
                                        QUILTORA_INSTALLED_ASSETS, QUILTORA_SOURCE_PRIVACY_PAGE};
// The GL driver allocates and frees large buffers every frame. With glibc's defaults the freed top
// of the heap goes back to the kernel and is faulted in again the next frame; keeping up to 32 MB
// of it took a 10,000-sprite frame from about 1,400 page faults to about 5. Blocks of 4 MB and more
// (pictures and their device copies, not a frame's buffers) are mapped on their own, so that a
// screen's pictures go back whole when it ends instead of leaving holes in the heap: a whole play
// peaks at about 140 MB of anonymous memory this way, 162 MB with those blocks on the heap.
void keepFreedMemoryForTheNextFrame() {
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}
}  // namespace

int main(int argc, char** argv) {
    keepFreedMemoryForTheNextFrame();
    // A file-size limit then fails the write (and the file is not kept) instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string program = argc > 0 ? argv[0] : "quiltora";
    std::string error;
    const std::string defaultAssets =
        hosts::defaultAssetsFolder(hosts::runningProgramFolder(), kAssetsPlaces).string();
    auto options =
        hosts::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), defaultAssets, error);
    if (!options) {
        std::cerr << program << ": " << error << "\n\n" << hosts::usageText(program);
        return 2;
    }
    options->privacyFile = hosts::defaultPrivacyPage(hosts::runningProgramFolder(), kAssetsPlaces).string();
    if (options->help) {
        std::cout << hosts::usageText(program);
        return 0;
    }
    if (options->version) {
        std::cout << "quiltora " << QUILTORA_VERSION << '\n';
        return 0;
    }
    // Without its pictures the game would open a black window, so it does not start.
    if (auto problem = hosts::assetsFolderProblem(options->assetsFolder); !problem.empty()) {
        const bool chosen = options->assetsFolder != defaultAssets;
        std::cerr << program << ": " << problem
                  << (chosen ? "" : " (install or build the game again, or give --assets DIR)") << '\n';
        return 2;
    }
    if (options->sewingPattern) return hosts::runSewingPattern(*options, std::cout, std::cerr);
    return options->headless ? hosts::runHeadless(*options, std::cout) : hosts::runDesktop(*options);
}
