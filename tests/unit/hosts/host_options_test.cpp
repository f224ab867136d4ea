// The command line of quiltora.
#include <gtest/gtest.h>

#include "hosts/HostOptions.h"

using hosts::parseHostOptions;

namespace {
std::optional<hosts::HostOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string ignored;
    return parseHostOptions(args, "/built/assets", error ? *error : ignored);
}
}  // namespace

TEST(HostOptionsTest, DefaultsAreAWindowWithTheBuiltAssets) {
    auto options = parse({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->width);
    EXPECT_EQ(options->assetsFolder, "/built/assets");
    EXPECT_EQ(options->seed, 1u);
    EXPECT_EQ(options->shotsFolder, ".");
    EXPECT_TRUE(options->scriptPath.empty());
    EXPECT_FALSE(options->safeArea);
}

TEST(HostOptionsTest, EveryFlagStoresItsValue) {
    auto options =
        parse({"--headless", "--window", "720x1280", "--script", "s.txt", "--shots", "out", "--seed", "42",
               "--assets", "a", "--data", "d", "--safe-area", "1,2.5,3,44", "--strict-assets"});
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
    EXPECT_EQ(options->safeArea->bottom, 2.5f);
    EXPECT_EQ(options->safeArea->right, 3);
    EXPECT_EQ(options->safeArea->top, 44);
    EXPECT_TRUE(options->strictAssets);
}

TEST(HostOptionsTest, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--window", "720"}, "bad value for --window: \"720\""},
        {{"--window", "0x100"}, "bad value for --window"},
        {{"--window", "720x-5"}, "bad value for --window"},
        {{"--window", "99999x100"}, "bad value for --window"},
        {{"--seed", "-1"}, "bad value for --seed"},
        {{"--seed", "x"}, "bad value for --seed"},
        {{"--safe-area", "1,2,3"}, "bad value for --safe-area"},
        {{"--safe-area", "1,2,3,4,5"}, "bad value for --safe-area"},
        {{"--safe-area", "1,-2,3,4"}, "bad value for --safe-area"},
        {{"--data", ""}, "bad value for --data"},
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--strict-assets"}, "--strict-assets needs --headless"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
