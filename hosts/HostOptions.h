#pragma once
// The command line of `quiltora`: a window by default, the scripted driver with --headless.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hosts {

struct SafeAreaInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    // Window size in points; unset: the desktop fits the screen, headless uses 1080 × 1920.
    std::optional<int> width, height;
    std::string assetsFolder;
    // Empty: the user's XDG data folder.
    std::string dataFolder;
    unsigned seed = 1;
    std::optional<SafeAreaInsets> safeArea;
    // The publisher service's address for this run (http or https, no path); unset: the built-in one.
    std::optional<std::string> apiUrl;
    // The host's answer to "getBannerHeight": any text, even one without digits.
    std::string bannerHeight = "50";
    // Every link out of the game first goes through the parental gate; `--parental-gate off` leaves
    // it to the build's setting.
    bool parentalGate = true;
    // The host's answer to "getAdverts": no adverts ("none"), or today's simulated ones.
    bool simulatedAdverts = false;
    // Host methods that behave as if the host lacked them.
    std::set<std::string> hostMissing;
    // Desktop only. The privacy-policy page (http or https); unset: the build's setting, and without
    // one the page installed with the game, `privacyFile` (not an option: the program finds it).
    std::optional<std::string> privacyUrl;
    std::string privacyFile;
    // Frames redraw only what changed (see RenderContext); unset: whole frames.
    std::optional<bool> redrawChanges;
    // Headless only. An empty script path reads standard input.
    std::string scriptPath;
    std::string shotsFolder = ".";
    bool strictAssets = false;
    // Headless only. Draws every frame and writes what each cost to this file; empty: frames are
    // drawn only when needed.
    std::string frameTimesPath;
    // Headless only. Random play from this seed instead of a script (also the seed of the game's
    // random numbers), for at most `monkeyEvents` events and `monkeySeconds` of game time (0: no limit).
    std::optional<unsigned> monkey;
    long monkeyEvents = 1000;
    double monkeySeconds = 0;
    // The host's answers to "getLanguage" and "getCountry"; unset: headless answers "en-US" and "US",
    // the window reads its locale.
    std::optional<std::string> language, country;
    // --sewing-pattern ANIMAL: write that toy's sewing pattern (a PDF) instead of playing.
    std::optional<int> sewingPattern;
    int colour = 8, fabricPattern = 0;
    // Empty: "quiltora-pattern-ANIMAL.pdf" in the current folder.
    std::string patternFile;
};

// Nothing, and `error`, for an unknown flag, a flag without its value, a malformed value, a
// headless-only flag without --headless or a desktop-only flag with it.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args,
                                            const std::string& defaultAssets, std::string& error);

std::string usageText(const std::string& program);

}  // namespace hosts
