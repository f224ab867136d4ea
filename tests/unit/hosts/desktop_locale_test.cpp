// The desktop host's answers that come from the machine: language and country from the locale, and
// where photos go.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "hosts/desktop/DesktopLocale.h"
#include "hosts/desktop/PicturesFolder.h"
#include "tests/unit/hosts/DriverStage.h"

namespace {
// An environment of exactly these variables.
auto environmentOf(std::map<std::string, std::string> variables) {
    // The closure owns the map, so the returned pointers stay valid while it lives. An unset
    // variable gives nullptr, as getenv does, and one set to nothing gives "", which lets the
    // tests tell the two apart.
    return [variables = std::move(variables)](const char* name) -> const char* {
        auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    };
}
}  // namespace

// The encoding after "." and the modifier after "@" are dropped, and the territory is put in
// capitals: "pt_br.utf8" gives "pt-BR" and "BR". A territory is two letters or three digits, so
// "en_USA" keeps just "en". A bad or empty language, as in "e1_US" and "_US", discards the
// territory as well.
TEST(DesktopLocaleTest, LocalesBecomeTheHostsLanguageTagAndCountry) {
    struct Case {
        const char* locale;
        const char* tag;
        const char* country;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", "zh-CN", "CN"},
        {"en_US", "en-US", "US"},
        {"pt_br.utf8", "pt-BR", "BR"},
        {"sr_RS@latin", "sr-RS", "RS"},
        {"es_419.UTF-8", "es-419", "419"},
        {"de", "de", ""},
        {"fil_PH", "fil-PH", "PH"},
        {"C", "", ""},
        {"C.UTF-8", "", ""},
        {"POSIX", "", ""},
        {"", "", ""},
        {"en_USA", "en", ""},
        {"e1_US", "", ""},
        {"_US", "", ""},
    };
    for (const Case& c : cases) {
        // Tag and territory are checked separately, since a host asks for the country alone as
        // well as for the whole tag.
        hosts::LocaleParts parts = hosts::parseLocale(c.locale);
        EXPECT_EQ(parts.languageTag(), c.tag) << c.locale;
        EXPECT_EQ(parts.territory, c.country) << c.locale;
    }
}

TEST(DesktopLocaleTest, MessagesFollowLcAllThenLcMessagesThenLang) {
    using hosts::messagesLocale;
    EXPECT_EQ(
        messagesLocale(environmentOf({{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "en_GB"}})),
        "fr_FR");
    // An LC_ALL that is set but empty counts as unset, so the search moves on to LC_MESSAGES
    // instead of stopping with no locale.
    EXPECT_EQ(messagesLocale(environmentOf({{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "en_GB"}})),
              "de_DE");
    // The value comes back whole, encoding included; cutting it up is left to parseLocale.
    EXPECT_EQ(messagesLocale(environmentOf({{"LANG", "zh_CN.UTF-8"}})), "zh_CN.UTF-8");
    EXPECT_EQ(messagesLocale(environmentOf({})), "");
}

// An absolute XDG_PICTURES_DIR comes first, then Pictures under HOME. The HOME cases expect no
// user-dirs.dirs in /home/ann/.config on the machine running them, because photoFolder would
// follow it.
TEST(PicturesFolderTest, PhotosGoToTheGamesFolderUnderTheUsersPictures) {
    using hosts::photoFolder;
    EXPECT_EQ(photoFolder(environmentOf({{"XDG_PICTURES_DIR", "/data/pics"}, {"HOME", "/home/ann"}})),
              "/data/pics/Quiltora");
    EXPECT_EQ(photoFolder(environmentOf({{"HOME", "/home/ann"}})), "/home/ann/Pictures/Quiltora");
    // A relative folder would land wherever the game happens to run.
    EXPECT_EQ(photoFolder(environmentOf({{"XDG_PICTURES_DIR", "pics"}, {"HOME", "/home/ann"}})),
              "/home/ann/Pictures/Quiltora");
    // With no absolute folder to build on, the answer is empty, not a path relative to the working
    // directory.
    EXPECT_EQ(photoFolder(environmentOf({{"HOME", "relative"}})), "");
    EXPECT_EQ(photoFolder(environmentOf({})), "");
}

// The last valid assignment wins, \" inside the quotes becomes a plain quote, and the name must
// match in full, so XDG_PICTURES_DIRS is passed over. $HOME counts when a slash follows it, which
// keeps $HOMEWORK from being read as the home folder plus "WORK".
TEST(PicturesFolderTest, TheDesktopsUserDirsNameThePicturesFolder) {
    struct Case {
        const char* text;
        const char* pictures;
    };
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"", "/home/ann/My \"Pics\""},
        {"XDG_PICTURES_DIR=\"$HOME/\"", "/home/ann"},
        {"XDG_PICTURES_DIR=\"$HOME/old\"\nXDG_PICTURES_DIR=\"$HOME/new\"", "/home/ann/new"},
        // Only "$HOME/..." and absolute folders are allowed, quoted.
        {"XDG_PICTURES_DIR=\"Pictures\"", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", ""},
        {"XDG_PICTURES_DIR=$HOME/Bilder", ""},
        {"XDG_PICTURES_DIRS=\"/srv/x\"", ""},
        {"XDG_PICTURES_DIR=\"\"", ""},
        {"", ""},
    };
    // Paths compare by their parts and a trailing slash counts as one, so the "$HOME/" case also
    // checks that the slash is removed.
    for (const Case& c : cases)
        EXPECT_EQ(hosts::picturesFromUserDirs(c.text, "/home/ann"), std::filesystem::path(c.pictures))
            << c.text;
    // Without a home, "$HOME/Bilder" must give nothing; plain substitution would make it "/Bilder"
    // at the root of the disk.
    EXPECT_EQ(hosts::picturesFromUserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"", ""), "");
}

TEST(PicturesFolderTest, PhotosFollowTheUserDirsFileOfTheConfigFolder) {
    namespace fs = std::filesystem;
    hosts::testing::TempFolder folder;
    const fs::path& home = folder.path();
    fs::create_directories(home / ".config");
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // photoFolder reads it.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    fs::create_directories(home / "elsewhere");
    std::ofstream(home / "elsewhere" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/photos\"\n";
    const std::string homeText = home.string(), elsewhere = (home / "elsewhere").string();

    using hosts::photoFolder;
    EXPECT_EQ(photoFolder(environmentOf({{"HOME", homeText}})), home / "Bilder" / "Quiltora");
    EXPECT_EQ(photoFolder(environmentOf({{"HOME", homeText}, {"XDG_CONFIG_HOME", elsewhere}})),
              "/srv/photos/Quiltora");
    EXPECT_EQ(photoFolder(environmentOf({{"HOME", homeText}, {"XDG_PICTURES_DIR", "/data/pics"}})),
              "/data/pics/Quiltora");
}

// mktime reads these fields as local time and photoStem writes local time, so the expected name
// holds in whatever time zone the test runs.
TEST(PicturesFolderTest, PhotoNamesCarryTheLocalTime) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 31;
    local.tm_hour = 15;
    local.tm_min = 45;
    local.tm_sec = 2;
    // A negative value makes mktime work out daylight saving itself; 0 would claim that it is off.
    local.tm_isdst = -1;
    auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    EXPECT_EQ(hosts::photoStem(when), "quiltora-20240131-154502");
}
