#include "hosts/HostOptions.h"

#include <charconv>
#include <functional>
#include <map>

#include "engine/platform/ScriptLine.h"

namespace hosts {

namespace {
constexpr int kMaxWindowSide = 16384;

template <class Int>
std::optional<Int> parseWhole(std::string_view text) {
    Int value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool parseWindow(const std::string& text, HostOptions& options) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto width = parseWhole<int>(std::string_view(text).substr(0, x));
    auto height = parseWhole<int>(std::string_view(text).substr(x + 1));
    auto fits = [](std::optional<int> side) { return side && *side > 0 && *side <= kMaxWindowSide; };
    if (!fits(width) || !fits(height)) return false;
    options.width = width;
    options.height = height;
    return true;
}

bool parseSafeArea(const std::string& text, HostOptions& options) {
    float insets[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t comma = text.find(',', start);
        if ((i < 3) != (comma != std::string::npos)) return false;
        auto value = engine::parseScriptNumber(std::string_view(text).substr(start, comma - start));
        if (!value || *value < 0) return false;
        insets[i] = float(*value);
        start = comma + 1;
    }
    options.safeArea = SafeAreaInsets{insets[0], insets[1], insets[2], insets[3]};
    return true;
}

struct Flag {
    bool takesValue;
    bool headlessOnly;
    // Stores the value; false when it is malformed.
    std::function<bool(const std::string&, HostOptions&)> apply;
};

const std::map<std::string, Flag>& flags() {
    auto text = [](std::string HostOptions::*field) {
        return [field](const std::string& value, HostOptions& o) {
            o.*field = value;
            return !value.empty();
        };
    };
    static const std::map<std::string, Flag> table = {
        {"--headless", {false, false, [](const std::string&, HostOptions& o) { return o.headless = true; }}},
        {"--help", {false, false, [](const std::string&, HostOptions& o) { return o.help = true; }}},
        {"--window", {true, false, parseWindow}},
        {"--assets", {true, false, text(&HostOptions::assetsFolder)}},
        {"--data", {true, false, text(&HostOptions::dataFolder)}},
        {"--seed",
         {true, false,
          [](const std::string& value, HostOptions& o) {
              auto seed = parseWhole<unsigned>(value);
              o.seed = seed.value_or(0);
              return seed.has_value();
          }}},
        {"--safe-area", {true, false, parseSafeArea}},
        {"--script", {true, true, text(&HostOptions::scriptPath)}},
        {"--shots", {true, true, text(&HostOptions::shotsFolder)}},
        {"--strict-assets",
         {false, true, [](const std::string&, HostOptions& o) { return o.strictAssets = true; }}},
    };
    return table;
}
}  // namespace

std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args,
                                            const std::string& defaultAssets, std::string& error) {
    HostOptions options;
    options.assetsFolder = defaultAssets;
    std::string headlessOnlyFlag;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto it = flags().find(args[i]);
        if (it == flags().end()) {
            error = "unknown option \"" + args[i] + "\"";
            return std::nullopt;
        }
        const Flag& flag = it->second;
        if (flag.takesValue && i + 1 == args.size()) {
            error = args[i] + " needs a value";
            return std::nullopt;
        }
        std::string value = flag.takesValue ? args[++i] : "";
        if (!flag.apply(value, options)) {
            error = "bad value for " + it->first + ": \"" + value + "\"";
            return std::nullopt;
        }
        if (flag.headlessOnly) headlessOnlyFlag = it->first;
    }
    if (!options.headless && !headlessOnlyFlag.empty()) {
        error = headlessOnlyFlag + " needs --headless";
        return std::nullopt;
    }
    return options;
}

std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [--window WxH] [--assets DIR] [--data DIR] [--seed N] [--safe-area L,B,R,T]\n"
           "       " +
           program +
           " --headless [--script FILE] [--shots DIR] [--strict-assets] [same options]\n"
           "\n"
           "  --window WxH         window size in points (desktop: fits the screen; headless: 1080x1920)\n"
           "  --assets DIR         the game's assets (default: the build tree's generated assets)\n"
           "  --data DIR           folder of the stored settings (default: the user's XDG data folder)\n"
           "  --seed N             seed of the C library's random numbers (default 1)\n"
           "  --safe-area L,B,R,T  insets of the safe area, in points\n"
           "  --headless           no window: run a script on a virtual clock\n"
           "  --script FILE        the script (default: standard input)\n"
           "  --shots DIR          where `shot` writes its pictures (default: the current folder)\n"
           "  --strict-assets      fail the run when a resource the game asked for is missing\n";
}

}  // namespace hosts
