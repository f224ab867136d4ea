/*
 * Checks that Settings keeps typed values in one text file and falls back to the caller's defaults
 * when that file is missing, damaged or unreadable. The tests share the Settings singleton, so the
 * fixture points it at a folder of its own and leads it away again afterwards. A test writes
 * through the setters or puts raw bytes on disk, then calls restart(), which drops the values held
 * in memory, so that the getters answer from the file. Without that reload a getter could pass on
 * a value that was never saved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/Settings.h"
#include "tests/unit/engine/core/FailingFile.h"

using namespace engine;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {
class StoredSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("quiltora-settings-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left. The folder is not made
        // again here, so a test starts with no folder at all.
        fs::remove_all(folder);
        useFolder(folder);
    }
    // Settings outlives the test, so it is led away from the folder before the folder is deleted.
    void TearDown() override {
        Settings::instance().setFolder("");
        Settings::instance().reload();
        fs::remove_all(folder);
    }
    static Settings& settings() { return Settings::instance(); }
    // The reload must follow the switch, so that the values read next are those of `dir` and not
    // of the folder before.
    static void useFolder(const fs::path& dir) {
        settings().setFolder(dir.string());
        settings().reload();
    }
    // What a later run reads.
    static void restart() { settings().reload(); }
    fs::path file() const { return folder / "settings.txt"; }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before a caller reloads. Binary mode keeps them exactly as given.
    void writeRaw(const std::string& bytes) const {
        fs::create_directories(folder);
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    std::string readRaw() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Lists subfolders too, but not what they hold. The order is unspecified, so callers expecting
    // several names sort first; a missing folder throws.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path folder;
};
}  // namespace

TEST_F(StoredSettings, ValuesOfEveryTypeSurviveARestart) {
    // Spaces separate the fields of a line, newlines end entries and % starts an escape, so this
    // value breaks the file unless it is escaped on writing and restored on reading.
    const std::string awkward = "two words\nline % 100 ünïcode \t";
    EXPECT_TRUE(settings().setBool("sound_flag", false));
    EXPECT_TRUE(settings().setInt("launches", -42));
    EXPECT_TRUE(settings().setString("name with spaces", awkward));
    EXPECT_TRUE(settings().setString("empty", ""));
    EXPECT_TRUE(settings().setBool("sound_flag", true));  // overwritten, not added twice
    restart();
    EXPECT_TRUE(settings().getBool("sound_flag", false));
    EXPECT_EQ(settings().getInt("launches", 0), -42);
    EXPECT_EQ(settings().getString("name with spaces", ""), awkward);
    EXPECT_EQ(settings().getString("empty", "unset"), "");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"settings.txt"})
        << "no temporary file is left behind";
}

TEST_F(StoredSettings, AbsentKeysAndOtherTypesReadAsTheDefault) {
    settings().setInt("count", 3);
    restart();
    EXPECT_TRUE(settings().getBool("missing", true));
    // 3 converted to a bool would be true, so false shows that the stored type is checked.
    EXPECT_FALSE(settings().getBool("count", false));
    EXPECT_EQ(settings().getString("count", "x"), "x");
    EXPECT_EQ(settings().getInt("count", 0), 3);
}

TEST_F(StoredSettings, DamagedFilesReadAsDefaultsAndAreReplacedAtTheNextWrite) {
    // Both values differ from the defaults asked for below (true and 1), so an entry taken from a
    // damaged file would show.
    settings().setBool("sound_flag", false);
    settings().setInt("level", 5);
    const std::string whole = readRaw();
    ASSERT_EQ(whole.rfind("quiltora-settings 1\n", 0), 0u);

    // The s suffix on the garbage case keeps its zero bytes, where a plain literal would stop at
    // the first. 99999999999 does not fit a 32-bit int, and 2 << 20 makes a file of 2 MiB. The
    // cuts added afterwards run up to one byte short of the whole, so even a file lacking just its
    // last newline has to be refused.
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1a\n\0\0 not settings"s},
        {"future version", "quiltora-settings 2\nb sound_flag false\nend\n"},
        {"unknown type", "quiltora-settings 1\nx sound_flag false\nend\n"},
        {"bad bool", "quiltora-settings 1\nb sound_flag no\nend\n"},
        {"int overflow", "quiltora-settings 1\ni level 99999999999\nend\n"},
        {"bad escape", "quiltora-settings 1\ns name a%2\nend\n"},
        {"raw space in key", "quiltora-settings 1\nb sound flag false\nend\n"},
        {"oversized", std::string(2 << 20, 'x')},
    };
    // Every cut-off copy of a good file, down to a single byte.
    for (std::size_t length = 1; length < whole.size(); ++length)
        damaged.emplace_back("cut at " + std::to_string(length), whole.substr(0, length));

    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        writeRaw(bytes);
        restart();
        EXPECT_TRUE(settings().getBool("sound_flag", true));
        EXPECT_EQ(settings().getInt("level", 1), 1);
    }

    // The last damaged copy is still on disk here. Only sound_flag is written, so level reading as
    // 1 afterwards shows that the old 5 was not carried over.
    EXPECT_TRUE(settings().setBool("sound_flag", false));
    restart();
    EXPECT_FALSE(settings().getBool("sound_flag", true));
    EXPECT_EQ(settings().getInt("level", 1), 1);
}

TEST_F(StoredSettings, AFileThatFailsToReadReadsAsDefaultsAndIsReplacedAtTheNextWrite) {
    engine::testing::makeFailingFile(file());
    restart();
    EXPECT_TRUE(settings().getBool("sound_flag", true));
    EXPECT_TRUE(settings().setBool("sound_flag", false));
    restart();
    EXPECT_FALSE(settings().getBool("sound_flag", true)) << "the next start reads the new file";
}

TEST_F(StoredSettings, OldTemporaryFilesLeftByAKilledWriteAreRemovedAtStartUp) {
    settings().setInt("level", 4);
    // Two minutes is old enough for a leftover to be removed.
    auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    // Only the first two names go: settings.txt, a dot and exactly six letters or digits. The
    // others have a suffix too short, too long or with a hyphen, or belong to another file.
    for (const char* name : {"settings.txt.Ab3xQ9", "settings.txt.000000", "settings.txt.ab",
                             "settings.txt.Ab3xQ9z", "settings.txt.Ab-xQ9", "notes.txt.Ab3xQ9"}) {
        std::ofstream(folder / name) << "half a write";
        // Set after the stream has closed, because writing would make the file young again.
        fs::last_write_time(folder / name, old);
    }
    // Its name fits the pattern and it is old, but it is a folder, so it stays.
    fs::create_directories(folder / "settings.txt.folder");
    fs::last_write_time(folder / "settings.txt.folder", old);
    // Another copy of the game writing at this moment: its temporary file is young, and stays.
    std::ofstream(folder / "settings.txt.Wr1t3s") << "a write in progress";
    restart();
    EXPECT_EQ(settings().getInt("level", 0), 4);
    std::vector<std::string> left = filesInFolder();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"notes.txt.Ab3xQ9", "settings.txt", "settings.txt.Ab-xQ9",
                                              "settings.txt.Ab3xQ9z", "settings.txt.Wr1t3s",
                                              "settings.txt.ab", "settings.txt.folder"}));
}

TEST_F(StoredSettings, AMissingFileReadsAsDefaults) {
    EXPECT_TRUE(settings().getBool("sound_flag", true));
    EXPECT_FALSE(fs::exists(folder)) << "reading creates nothing";
}

TEST_F(StoredSettings, AnUnwritableFolderLosesTheWriteButKeepsTheValueForTheRun) {
    // A folder under a regular file can never be made, whoever runs the test.
    writeRaw("");
    useFolder(file() / "data");
    EXPECT_FALSE(settings().setBool("sound_flag", false));
    EXPECT_FALSE(settings().getBool("sound_flag", true));
    restart();
    EXPECT_TRUE(settings().getBool("sound_flag", true));
}

TEST_F(StoredSettings, TheFolderFollowsTheChoiceThenTheUsersDataFolder) {
    settings().setBool("sound_flag", false);
    useFolder(folder / "other");
    EXPECT_TRUE(settings().getBool("sound_flag", true)) << "another folder holds other values";
    useFolder(folder);
    EXPECT_FALSE(settings().getBool("sound_flag", true));

    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string previous = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
    useFolder("");
    EXPECT_EQ(settings().getFilePath(), (folder / "xdg" / "quiltora" / "settings.txt").string());
    // Nothing has made the xdg folder yet, so the write has to create the whole path.
    EXPECT_TRUE(settings().setInt("level", 2));
    EXPECT_TRUE(fs::exists(folder / "xdg" / "quiltora" / "settings.txt"));
    // The environment is shared by the whole process. A variable that was unset is removed again,
    // since an empty one is not the same.
    if (saved)
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
