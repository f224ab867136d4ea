// The command line of quiltora.
#include <gtest/gtest.h>

#include "hosts/HostOptions.h"

using hosts::parseHostOptions;

namespace {
// Feeds parseHostOptions whole command lines, without the program's name, and checks either the
// options that come back or the refusal. parse() fixes the built assets folder to a made-up path,
// so a test can tell the default from a value given with --assets. It returns no options when a
// line is refused; the reason goes to error, or is dropped when the caller passes none. The tests
// go from defaults through stored values to refused lines, and try some limits from both sides.
std::optional<hosts::HostOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string ignored;
    return parseHostOptions(args, "/built/assets", error ? *error : ignored);
}
}  // namespace

TEST(HostOptionsTest, DefaultsAreAWindowWithTheBuiltAssets) {
    auto options = parse({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    // The size stays unset without --window, rather than holding a default.
    EXPECT_FALSE(options->width);
    EXPECT_EQ(options->assetsFolder, "/built/assets");
    EXPECT_EQ(options->seed, 1u);
    EXPECT_EQ(options->shotsFolder, ".");
    EXPECT_TRUE(options->scriptPath.empty());
    EXPECT_FALSE(options->safeArea);
}

TEST(HostOptionsTest, EveryFlagStoresItsValue) {
    // --headless is in this line because --script, --strict-assets and --frame-times are refused
    // without it.
    auto options = parse({"--headless", "--window", "720x1280", "--script", "s.txt", "--shots", "out",
                          "--seed", "42", "--assets", "a", "--data", "d", "--safe-area", "1,2.5,3,44",
                          "--strict-assets", "--frame-times", "f.txt"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->width, 720);
    EXPECT_EQ(options->height, 1280);
    EXPECT_EQ(options->scriptPath, "s.txt");
    EXPECT_EQ(options->shotsFolder, "out");
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->assetsFolder, "a");
    EXPECT_EQ(options->dataFolder, "d");
    ASSERT_TRUE(options->safeArea);
    EXPECT_EQ(options->safeArea->left, 1);
    // The four numbers run left, bottom, right, top, so 2.5 is the bottom edge; it also shows that
    // fractions are taken.
    EXPECT_EQ(options->safeArea->bottom, 2.5f);
    EXPECT_EQ(options->safeArea->right, 3);
    EXPECT_EQ(options->safeArea->top, 44);
    EXPECT_TRUE(options->strictAssets);
    EXPECT_EQ(options->frameTimesPath, "f.txt");
}

TEST(HostOptionsTest, HelpAndVersionAreAskedForOnEitherHost) {
    for (bool headless : {false, true}) {
        // Neither flag ends the parsing, since --help after --version is still stored, and neither
        // needs or rules out --headless.
        std::vector<std::string> args = {"--version", "--help"};
        if (headless) args.push_back("--headless");
        auto options = parse(args);
        ASSERT_TRUE(options);
        EXPECT_TRUE(options->version);
        EXPECT_TRUE(options->help);
    }
    EXPECT_FALSE(parse({})->version);
}

TEST(HostOptionsTest, HostFlagsStoreTheirValues) {
    auto headless = parse({"--headless", "--api", "http://127.0.0.1:9000/", "--banner-height", "", "--lang",
                           "zh-Hant", "--country", "TW", "--host-missing", "getBannerHeight,onOpenOther"});
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->apiUrl, "http://127.0.0.1:9000/");
    // An empty height is stored as given and does not fall back to the "50" used when the flag is
    // absent.
    EXPECT_EQ(headless->bannerHeight, "");
    EXPECT_EQ(headless->language, "zh-Hant");
    EXPECT_EQ(headless->country, "TW");
    // The value is split at its commas into a set, so the order of the names does not matter.
    EXPECT_EQ(headless->hostMissing, (std::set<std::string>{"getBannerHeight", "onOpenOther"}));

    // A family's game: the gate on and no adverts unless the command line says otherwise.
    EXPECT_TRUE(headless->parentalGate);
    EXPECT_FALSE(headless->simulatedAdverts);
    auto open = parse({"--headless", "--parental-gate", "off", "--adverts", "simulated"});
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->parentalGate);
    EXPECT_TRUE(open->simulatedAdverts);
    for (auto bad : {std::vector<std::string>{"--parental-gate"},
                     {"--parental-gate", "no"},
                     {"--adverts", "real"},
                     {"--adverts"}})
        EXPECT_FALSE(parse(bad)) << bad[0];

    // No --headless here, so this is the window, the host that takes --privacy-url. The height
    // "abc" is kept as typed: it is not checked for being a number.
    auto desktop =
        parse({"--api", "https://api.example.com", "--privacy-url", "https://example.com/privacy",
               "--banner-height", "abc", "--parental-gate", "on", "--adverts", "none", "--lang", "ko-KR"});
    ASSERT_TRUE(desktop);
    EXPECT_TRUE(desktop->parentalGate);
    EXPECT_FALSE(desktop->simulatedAdverts);
    EXPECT_EQ(desktop->language, "ko-KR");
    EXPECT_FALSE(desktop->country);
    EXPECT_EQ(desktop->apiUrl, "https://api.example.com");
    EXPECT_EQ(desktop->privacyUrl, "https://example.com/privacy");
    EXPECT_EQ(desktop->bannerHeight, "abc");

    auto defaults = parse({"--headless"});
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->apiUrl);
    EXPECT_FALSE(defaults->privacyUrl);
    EXPECT_EQ(defaults->bannerHeight, "50");
    EXPECT_FALSE(defaults->language);
    EXPECT_FALSE(defaults->country);
    EXPECT_TRUE(defaults->hostMissing.empty());
}

TEST(HostOptionsTest, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // A part of the message to look for, not the whole of it.
        const char* error;
    };
    // Some rows sit next to a limit: 401x100 is just over four to one, while 16384x16 is 1024 to
    // one. --safe-area wants exactly four numbers, none negative. For --host-missing one unknown
    // name, or the empty name after a trailing comma, refuses the whole list. --api turns down a
    // path such as /v1, though the bare slash at the end of an address is taken above.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--window", "720"}, "bad value for --window: \"720\""},
        {{"--window", "0x100"}, "bad value for --window"},
        {{"--window", "720x-5"}, "bad value for --window"},
        {{"--window", "99999x100"}, "bad value for --window"},
        {{"--window", "16384x16"}, "bad value for --window"},  // no pop-up could be closed on it
        {{"--window", "401x100"}, "bad value for --window"},
        {{"--window", "100x401"}, "bad value for --window"},
        {{"--seed", "-1"}, "bad value for --seed"},
        {{"--seed", "x"}, "bad value for --seed"},
        {{"--safe-area", "1,2,3"}, "bad value for --safe-area"},
        {{"--safe-area", "1,2,3,4,5"}, "bad value for --safe-area"},
        {{"--safe-area", "1,-2,3,4"}, "bad value for --safe-area"},
        {{"--data", ""}, "bad value for --data"},
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--strict-assets"}, "--strict-assets needs --headless"},
        {{"--frame-times", "f.txt"}, "--frame-times needs --headless"},
        {{"--api", "ftp://127.0.0.1"}, "bad value for --api"},
        {{"--api", "http://127.0.0.1:8787/v1"}, "bad value for --api"},
        {{"--api", "file:///etc"}, "bad value for --api"},
        {{"--host-missing", "showBanner,showBaner"}, "bad value for --host-missing"},
        {{"--host-missing", "showBanner,"}, "bad value for --host-missing"},
        {{"--banner-height", "5\n0"}, "bad value for --banner-height"},
        {{"--privacy-url", "javascript:alert(1)"}, "bad value for --privacy-url"},
        {{"--headless", "--privacy-url", "https://example.com/p"}, "--privacy-url is for the window"},
        {{"--lang", "zh\xe4\xb8\xad"}, "bad value for --lang"},
        {{"--headless", "--lang", ""}, "bad value for --lang"},
        {{"--headless", "--country", "C\tN"}, "bad value for --country"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error)) << c.error;
        // A line refused for a different reason than the one in its row fails here, even though
        // parse did refuse it.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(HostOptionsTest, WindowsOfUpToFourToOneEitherWayAreTaken) {
    // 400x100 and 16384x4096 are exactly four to one, so the limit itself is allowed; 401x100 in
    // the table above is refused.
    for (const char* window : {"1x1", "400x100", "100x400", "16384x4096"}) {
        auto options = parse({"--window", window});
        EXPECT_TRUE(options) << window;
    }
}

TEST(HostOptionsTest, SewingPatternTakesAnAnimalAndItsFabric) {
    auto options =
        parse({"--sewing-pattern", "2", "--colour", "5", "--fabric-pattern", "3", "--out", "fox.pdf"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->sewingPattern, 2);
    EXPECT_EQ(options->colour, 5);
    EXPECT_EQ(options->fabricPattern, 3);
    EXPECT_EQ(options->patternFile, "fox.pdf");
    auto plain = parse({"--sewing-pattern", "4"});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->colour, 8) << "the toy's own fur";
    EXPECT_EQ(plain->fabricPattern, 0) << "no pattern";
    // The animal by its name as well as by its number.
    for (auto [name, number] : std::vector<std::pair<std::string, int>>{
             {"rabbit", 1}, {"fox", 2}, {"fawn", 3}, {"deer", 3}, {"panda", 4}}) {
        // Fawn and deer are two names for the same animal, number 3.
        auto named = parse({"--sewing-pattern", name});
        ASSERT_TRUE(named) << name;
        EXPECT_EQ(named->sewingPattern, number) << name;
    }

    // Animals run from 1 to 4 and colours from 1 to 8, so animals 0 and 5 and colours 0 and 9 fall
    // just outside. Names must match in case, hence Fox is refused while fox is taken. --colour
    // and --out are refused without --sewing-pattern beside them.
    const std::vector<std::vector<std::string>> refused = {
        {"--sewing-pattern", "0"},
        {"--sewing-pattern", "5"},
        {"--sewing-pattern", "wolf"},
        {"--sewing-pattern", "Fox"},
        {"--sewing-pattern", ""},
        {"--sewing-pattern", "1", "--colour", "0"},
        {"--sewing-pattern", "1", "--colour", "9"},
        {"--sewing-pattern", "1", "--fabric-pattern", "-1"},
        {"--colour", "5"},
        {"--out", "a.pdf"},
    };
    for (const auto& args : refused) {
        std::string error;
        // Printing args[1] relies on each row having at least two entries.
        EXPECT_FALSE(parse(args, &error)) << args[0] << " " << args[1];
        EXPECT_FALSE(error.empty());
    }
}
