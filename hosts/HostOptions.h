#pragma once
// The command line of `quiltora`: a window by default, the scripted driver with --headless.
#include <optional>
#include <string>
#include <vector>

namespace hosts {

struct SafeAreaInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

struct HostOptions {
    bool headless = false;
    bool help = false;
    // Window size in points; unset: the desktop fits the screen, headless uses 1080 × 1920.
    std::optional<int> width, height;
    std::string assetsFolder;
    // Empty: the user's XDG data folder.
    std::string dataFolder;
    unsigned seed = 1;
    std::optional<SafeAreaInsets> safeArea;
    // Headless only. An empty script path reads standard input.
    std::string scriptPath;
    std::string shotsFolder = ".";
    bool strictAssets = false;
};

// Nothing, and `error`, for an unknown flag, a flag without its value, a malformed value, or a
// headless-only flag without --headless.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args,
                                            const std::string& defaultAssets, std::string& error);

std::string usageText(const std::string& program);

}  // namespace hosts
