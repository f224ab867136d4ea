// quiltora: the game in a window, or with --headless, driven by a script on a virtual clock.
#include <iostream>
#include <string>
#include <vector>

#include "hosts/HostOptions.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "quiltora";
    std::string error;
    auto options = hosts::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc),
                                           QUILTORA_DEFAULT_ASSETS, error);
    if (!options) {
        std::cerr << program << ": " << error << "\n\n" << hosts::usageText(program);
        return 2;
    }
    if (options->help) {
        std::cout << hosts::usageText(program);
        return 0;
    }
    return options->headless ? hosts::runHeadless(*options, std::cout) : hosts::runDesktop(*options);
}
