/*
 * Turns the command line into a HostOptions by looking up each flag in one table, whose entries
 * say whether a value follows, which host may use the flag and how the value is checked and
 * stored. Parsing stops at the first flag or value it cannot accept. Rules between flags are
 * checked after the last word, so flags may come in any order. The options are dropped on failure,
 * which lets an entry store a value before judging it. A new flag needs a table entry and its own
 * words in the usage text.
 */
#include "hosts/HostOptions.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include "engine/platform/ScriptLine.h"
#include "hosts/bridge/HostMethods.h"
#include "hosts/bridge/WebLinks.h"

namespace hosts {

namespace {
// The usage text spells out both window limits as digits, so a change here needs one there.
constexpr int kMaxWindowSide = 16384, kMaxWindowAspect = 4;
// The highest toy number, and the highest choice for both --colour and --fabric-pattern; the usage
// text repeats these too.
constexpr int kAnimals = 4, kChoices = 8;

// Reads the whole text as one decimal number, or gives nothing. from_chars skips no spaces, takes
// no plus sign and reports a number too large for Int as an error; for an unsigned Int it refuses
// a minus sign as well, so "-1" is no seed.
template <class Int>
std::optional<Int> parseWhole(std::string_view text) {
    Int value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The last test refuses a number with a tail: in "12px" from_chars stops after the 2 without
    // an error, but short of the end.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A toy animal by its number or its name, as the toy selection numbers them.
std::optional<int> animalNumber(const std::string& text) {
    // Names match exactly, in lower case, and fawn and deer are both toy 3.
    static const std::pair<const char*, int> names[] = {
        {"rabbit", 1}, {"fox", 2}, {"fawn", 3}, {"deer", 3}, {"panda", 4}};
    for (const auto& [name, number] : names)
        if (text == name) return number;
    // Text that is no name must be a number from 1 to 4: "4" gives 4, while "0" and "5" give
    // nothing.
    std::optional<int> number = parseWhole<int>(text);
    if (number && *number >= 1 && *number <= kAnimals) return number;
    return std::nullopt;
}

// Stores the two sides only after every check has passed, so one is never set without the other.
// The split is at the first x: "800x600x2" takes "600x2" for its height and is refused for the
// tail.
bool parseWindow(const std::string& text, HostOptions& options) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto width = parseWhole<int>(std::string_view(text).substr(0, x));
    auto height = parseWhole<int>(std::string_view(text).substr(x + 1));
    auto fits = [](std::optional<int> side) { return side && *side > 0 && *side <= kMaxWindowSide; };
    // Both sides must be known to hold a number above zero before the shape test below
    // dereferences them. The limit on each side also keeps the product in that test small, at most
    // 4 * 16384 = 65536.
    if (!fits(width) || !fits(height)) return false;
    // The game lays out a portrait design fitted to the window: past 4:1 either way its pop-ups shrink
    // to a sliver that no finger can close.
    if (std::max(*width, *height) > kMaxWindowAspect * std::min(*width, *height)) return false;
    // 400x100 gets here, being exactly 4 to 1; 401x100 does not, since 401 is more than 4 * 100.
    options.width = width;
    options.height = height;
    return true;
}

// Reads four numbers in the order left, bottom, right, top, none of them negative, and stores them
// only when all four are good.
bool parseSafeArea(const std::string& text, HostOptions& options) {
    float insets[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t comma = text.find(',', start);
        // A comma must follow each of the first three numbers and none may follow the fourth:
        // "0,0,0" fails at its third number and "0,0,0,0,0" at its fourth.
        if ((i < 3) != (comma != std::string::npos)) return false;
        // For the fourth number comma is npos, and substr cuts the oversized count down to the end
        // of the text.
        auto value = engine::parseScriptNumber(std::string_view(text).substr(start, comma - start));
        if (!value || *value < 0) return false;
        insets[i] = float(*value);
        start = comma + 1;
    }
    options.safeArea = SafeAreaInsets{insets[0], insets[1], insets[2], insets[3]};
    return true;
}

// "M1,M2": names of host methods, each one the host really has (a misspelt name would change nothing).
bool parseHostMissing(const std::string& text, HostOptions& options) {
    std::size_t start = 0;
    // The test is <= and not <, so that the empty name after a trailing comma, or in an empty
    // text, is still looked up and not passed over. After the last name start becomes size + 1,
    // which ends the loop.
    while (start <= text.size()) {
        std::size_t comma = std::min(text.find(',', start), text.size());
        std::string method = text.substr(start, comma - start);
        if (!hostMethodSignature(method)) return false;
        // Names gather in a set, so a repeated name changes nothing and a second --host-missing
        // adds to the first.
        options.hostMissing.insert(method);
        start = comma + 1;
    }
    return true;
}

// Printable ASCII, as the host's language and country answers are.
bool isPlainText(const std::string& text) {
    // An empty text passes here; callers that need some text test for that themselves.
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7f) return false;
    return true;
}

// Where a flag may be used. It has no effect while the words are read: parseHostOptions compares
// it with --headless once the whole line is known.
enum class Host { Both, HeadlessOnly, DesktopOnly };

struct Flag {
    // When false, apply is handed an empty text and the next word is looked up as a flag of its
    // own.
    bool takesValue;
    Host host;
    // Stores the value; false when it is malformed.
    std::function<bool(const std::string&, HostOptions&)> apply;
};

// The table is built on the first call and kept for the rest of the run, so references into it
// stay valid. The helpers below make the apply functions that differ only in the field they store
// to; what they return captures its field and limits by value and so outlives the call.
const std::map<std::string, Flag>& flags() {
    auto text = [](std::string HostOptions::*field) {
        return [field](const std::string& value, HostOptions& o) {
            o.*field = value;
            return !value.empty();
        };
    };
    auto plainText = [](std::optional<std::string> HostOptions::*field) {
        return [field](const std::string& value, HostOptions& o) {
            o.*field = value;
            return !value.empty() && isPlainText(value);
        };
    };
    // A choice of the toy dress-up strip, from `lowest` (0: none).
    auto choice = [](int HostOptions::*field, int lowest) {
        return [field, lowest](const std::string& value, HostOptions& o) {
            auto n = parseWhole<int>(value);
            o.*field = n.value_or(-1);
            // With lowest 1, "1" to "8" are accepted and "0" is refused; with lowest 0, "0" is
            // accepted too. "9" is refused either way.
            return n && *n >= lowest && *n <= kChoices;
        };
    };
    static const std::map<std::string, Flag> table = {
        {"--headless",
         {false, Host::Both, [](const std::string&, HostOptions& o) { return o.headless = true; }}},
        {"--help", {false, Host::Both, [](const std::string&, HostOptions& o) { return o.help = true; }}},
        {"--version",
         {false, Host::Both, [](const std::string&, HostOptions& o) { return o.version = true; }}},
        {"--window", {true, Host::Both, parseWindow}},
        {"--assets", {true, Host::Both, text(&HostOptions::assetsFolder)}},
        {"--data", {true, Host::Both, text(&HostOptions::dataFolder)}},
        {"--seed",
         {true, Host::Both,
          [](const std::string& value, HostOptions& o) {
              auto seed = parseWhole<unsigned>(value);
              o.seed = seed.value_or(0);
              // Success is whether a number was read, not its value, because 0 is a seed like any
              // other.
              return seed.has_value();
          }}},
        {"--safe-area", {true, Host::Both, parseSafeArea}},
        {"--script", {true, Host::HeadlessOnly, text(&HostOptions::scriptPath)}},
        {"--shots", {true, Host::HeadlessOnly, text(&HostOptions::shotsFolder)}},
        {"--strict-assets",
         {false, Host::HeadlessOnly,
          [](const std::string&, HostOptions& o) { return o.strictAssets = true; }}},
        {"--frame-times", {true, Host::HeadlessOnly, text(&HostOptions::frameTimesPath)}},
        {"--redraw",
         {true, Host::Both,
          [](const std::string& value, HostOptions& o) {
              // Other words are refused before anything is stored. The field has a third state,
              // unset, in which the host's own default applies, so "full" must store false and not
              // leave the field alone.
              if (value != "full" && value != "changes") return false;
              o.redrawChanges = value == "changes";
              return true;
          }}},
        {"--monkey",
         {true, Host::HeadlessOnly,
          [](const std::string& value, HostOptions& o) {
              o.monkey = parseWhole<unsigned>(value);
              // It is the presence of a seed that asks for random play, so --monkey 0 counts as
              // well.
              return o.monkey.has_value();
          }}},
        {"--events",
         {true, Host::HeadlessOnly,
          [](const std::string& value, HostOptions& o) {
              auto events = parseWhole<long>(value);
              o.monkeyEvents = events.value_or(0);
              // Unreadable text has become 0 above, so this one test refuses it together with zero
              // and negative counts.
              return o.monkeyEvents > 0;
          }}},
        {"--play-seconds",
         {true, Host::HeadlessOnly,
          [](const std::string& value, HostOptions& o) {
              auto seconds = engine::parseScriptNumber(value);
              o.monkeySeconds = seconds.value_or(0);
              // Zero means no limit in the options but is refused as a value: leaving the flag out
              // is how a run goes without a time limit.
              return o.monkeySeconds > 0;
          }}},
        {"--api",
         {true, Host::Both,
          [](const std::string& value, HostOptions& o) {
              o.apiUrl = value;
              return isApiBaseUrl(value);
          }}},
        {"--banner-height",
         {true, Host::Both,
          [](const std::string& value, HostOptions& o) {
              o.bannerHeight = value;
              return isPlainText(value);
          }}},
        {"--host-missing", {true, Host::Both, parseHostMissing}},
        {"--parental-gate",
         {true, Host::Both,
          [](const std::string& value, HostOptions& o) {
              // Any word but "off" is stored as on here, and the next line then refuses whatever
              // is neither of the two.
              o.parentalGate = value != "off";
              return value == "on" || value == "off";
          }}},
        {"--adverts",
         {true, Host::Both,
          [](const std::string& value, HostOptions& o) {
              o.simulatedAdverts = value == "simulated";
              return value == "simulated" || value == "none";
          }}},
        {"--privacy-url",
         {true, Host::DesktopOnly,
          [](const std::string& value, HostOptions& o) {
              o.privacyUrl = value;
              return isWebLink(value);
          }}},
        {"--lang", {true, Host::Both, plainText(&HostOptions::language)}},
        {"--sewing-pattern",
         {true, Host::Both,
          [](const std::string& value, HostOptions& o) {
              o.sewingPattern = animalNumber(value);
              return o.sewingPattern.has_value();
          }}},
        {"--colour", {true, Host::Both, choice(&HostOptions::colour, 1)}},
        {"--fabric-pattern", {true, Host::Both, choice(&HostOptions::fabricPattern, 0)}},
        {"--out", {true, Host::Both, text(&HostOptions::patternFile)}},
        {"--country", {true, Host::Both, plainText(&HostOptions::country)}},
    };
    return table;
}
}  // namespace

// Takes the words from left to right. A flag given twice keeps its later value, except
// --host-missing, which gathers names. --help and --version do not cut the reading short, so the
// rest of the line must be valid beside them.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args,
                                            const std::string& defaultAssets, std::string& error) {
    HostOptions options;
    // Put in before the loop, so that --assets replaces it when given.
    options.assetsFolder = defaultAssets;
    // These keep a name and not just a yes or no, because the messages below quote it. With
    // --script and --shots but no --headless, the one that came later is named.
    std::string headlessOnlyFlag, desktopOnlyFlag;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto it = flags().find(args[i]);
        if (it == flags().end()) {
            error = "unknown option \"" + args[i] + "\"";
            return std::nullopt;
        }
        const Flag& flag = it->second;
        // Tested before the value is read, since a flag that is the last word has nothing after it
        // to read.
        if (flag.takesValue && i + 1 == args.size()) {
            error = args[i] + " needs a value";
            return std::nullopt;
        }
        // The increment also moves the loop past the value, so it is not looked up as a flag. The
        // next word is taken whatever it looks like.
        std::string value = flag.takesValue ? args[++i] : "";
        if (!flag.apply(value, options)) {
            error = "bad value for " + it->first + ": \"" + value + "\"";
            return std::nullopt;
        }
        if (flag.host == Host::HeadlessOnly) headlessOnlyFlag = it->first;
        if (flag.host == Host::DesktopOnly) desktopOnlyFlag = it->first;
    }
    // This has to wait for the end of the loop: in "--script a.txt --headless" the flag comes
    // before the one that permits it.
    if (!options.headless && !headlessOnlyFlag.empty()) {
        error = headlessOnlyFlag + " needs --headless";
        return std::nullopt;
    }
    // Use of these flags is told from values that differ from the defaults, so 8, 0 and the empty
    // text must match the initial values in HostOptions. "--colour 3" alone is refused below.
    const bool patternFlags =
        options.colour != 8 || options.fabricPattern != 0 || !options.patternFile.empty();
    if (patternFlags && !options.sewingPattern) {
        error = "--colour, --fabric-pattern and --out need --sewing-pattern";
        return std::nullopt;
    }
    if (options.headless && !desktopOnlyFlag.empty()) {
        error = desktopOnlyFlag + " is for the window, not --headless";
        return std::nullopt;
    }
    return options;
}

// The limits and defaults in this text are typed in, not taken from the constants above or from
// HostOptions, so they must be changed together.
std::string usageText(const std::string& program) {
    // Neighbouring literals with no plus between them are joined into one, so a new line of help
    // needs only its own quotes, indent and newline.
    return "usage: " + program + " --help | --version\n       " + program +
           " [--window WxH] [--assets DIR] [--data DIR] [--seed N] [--safe-area L,B,R,T]\n"
           "         [--api URL] [--banner-height TEXT] [--host-missing M1,M2]\n"
           "         [--adverts none|simulated] [--parental-gate on|off] [--lang TAG] [--country CC]\n"
           "         [--redraw full|changes] [--privacy-url URL]\n"
           "       " +
           program +
           " --headless [--script FILE] [--monkey SEED [--events N] [--play-seconds S]]\n"
           "         [--shots DIR] [--strict-assets] [--frame-times FILE]\n"
           "         [the options above but --privacy-url]\n"
           "       " +
           program +
           " --sewing-pattern ANIMAL [--colour N] [--fabric-pattern N] [--out FILE] [--lang TAG]\n"
           "         [--country CC] [--assets DIR]\n"
           "\n"
           "  --window WxH         window size in points (desktop: fits the screen; headless: 1080x1920),\n"
           "                       each side at most 16384 and at most 4 times the other\n"
           "  --assets DIR         the game's assets (default: share/quiltora of the installed prefix,\n"
           "                       or the assets generated in the build tree)\n"
           "  --data DIR           folder of the stored settings (default: the user's XDG data folder)\n"
           "  --seed N             seed of the C library's random numbers (default 1)\n"
           "  --safe-area L,B,R,T  insets of the safe area, in points (cut to half the window's side)\n"
           "  --api URL            the publisher service, http(s)://host[:port] (default: the build's)\n"
           "  --banner-height TEXT what the host answers for the banner height (default 50)\n"
           "  --host-missing M,... host methods that behave as missing (the game falls back)\n"
           "  --adverts none|simulated  no adverts and nothing locked (default), or stand-ins for the\n"
           "                       banner, the interstitials and the rewarded videos that open locked items\n"
           "  --parental-gate on|off  every link out of the game first asks a question only an adult\n"
           "                       can answer (default on)\n"
           "  --privacy-url URL    the page the privacy label opens, http(s) (default: the build's, else "
           "the\n"
           "                       page installed with the game)\n"
           "  --headless           no window: run a script on a virtual clock\n"
           "  --script FILE        the script (default: standard input, none with --monkey)\n"
           "  --monkey SEED        random play from SEED (after the script, if one is named), checking\n"
           "                       after every event what a player relies on; a failure writes the\n"
           "                       events up to it as monkey-SEED.txt in the shots folder (SEED also\n"
           "                       seeds the game)\n"
           "  --events N           the monkey's number of events (default 1000)\n"
           "  --play-seconds S     ends the monkey's run after S seconds of game time\n"
           "  --shots DIR          where `shot` writes its pictures (default: the current folder)\n"
           "  --strict-assets      fail the run when a resource the game asked for is missing\n"
           "  --frame-times FILE   draw every frame and write what each cost to FILE, a line a frame:\n"
           "                       mark, milliseconds, draw calls, quads, texture bytes resident\n"
           "  --redraw MODE        full: every frame draws the whole scene; changes: only what changed\n"
           "                       (default: changes in the window, full headless)\n"
           "  --lang TAG           what the host answers for the language, such as zh-CN (default: the\n"
           "                       locale in the window, en-US headless)\n"
           "  --country CC         what the host answers for the country (default: the locale, US)\n"
           "  --sewing-pattern ANIMAL  write the toy's sewing pattern (1 or rabbit, 2 or fox, 3 or fawn\n"
           "                       or deer, 4 or panda) as a PDF, on US Letter for --country US, CA,\n"
           "                       MX …, else on A4, and stop\n"
           "  --colour N           the toy's fur colour, 1 to 8 (default 8, its own)\n"
           "  --fabric-pattern N   the toy's fabric pattern, 1 to 8, or 0 for plain fur (default 0)\n"
           "  --out FILE           where the pattern goes (default: quiltora-pattern-N.pdf)\n";
}

}  // namespace hosts
