// The settings file under faults of the device: a writer killed at random moments, a full disk, and
// data folders that are missing, unwritable or symbolic links. Every later start must read the old
// value or the new one, never a damaged file, and never fail to start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsFormat.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Large enough that a write takes several system calls' worth of time, so kills land inside writes.
std::string payload(long value) {
    return std::to_string(value) + std::string(16000, 'x') + std::to_string(value);
}

class SettingsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("quiltora-settings-faults-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        start(folder);
    }
    void TearDown() override {
        Settings::instance().setFolder("");
        Settings::instance().reload();
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }
    static Settings& settings() { return Settings::instance(); }
    // A fresh run of the game on the folder.
    static void start(const fs::path& data) {
        settings().setFolder(data.string());
        settings().reload();
    }
    fs::path file() const { return folder / "settings.txt"; }
    std::string readRaw() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Runs `body` in a child process and returns its exit status (-1 when it did not exit).
    template <class Body>
    static int inChild(Body body) {
        pid_t child = ::fork();
        if (child == 0) ::_exit(body());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path folder;
};
}  // namespace

TEST_F(SettingsFaults, AWriterKilledAtAnyMomentLeavesTheOldValueOrTheNew) {
    constexpr int kKills = 1000;
    ASSERT_TRUE(settings().setString("value", payload(0)));
    std::mt19937 random(23);  // a fixed seed: the same moments on every run
    std::uniform_int_distribution<int> pause(0, 3000);
    long confirmed = 0;
    int leftovers = 0;
    for (int round = 0; round < kKills; ++round) {
        int confirmations[2];
        ASSERT_EQ(::pipe(confirmations), 0);
        pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // Writes the next values one after another, confirming each once the set has returned.
            ::close(confirmations[0]);
            for (long next = confirmed + 1;; ++next) {
                if (!settings().setString("value", payload(next))) ::_exit(1);
                if (::write(confirmations[1], &next, sizeof next) != sizeof next) ::_exit(1);
            }
        }
        ::close(confirmations[1]);
        ::usleep(useconds_t(pause(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed to write in round " << round;
        long next = 0;
        while (::read(confirmations[0], &next, sizeof next) == sizeof next)
            confirmed = next;
        ::close(confirmations[0]);

        for (const auto& entry : fs::directory_iterator(folder))
            leftovers += entry.path().filename() != "settings.txt";
        ASSERT_TRUE(decodeSettings(readRaw())) << "a damaged file after round " << round;
        start(folder);
        std::string value = settings().getString("value", "");
        ASSERT_TRUE(value == payload(confirmed) || value == payload(confirmed + 1))
            << "round " << round << ": read " << value.substr(0, 12) << "…, last confirmed " << confirmed;
        confirmed = std::stol(value);
        // A start keeps a temporary file this young (it could be another copy's write in progress);
        // nothing else is there, and a start a minute later takes it away.
        for (const auto& entry : fs::directory_iterator(folder))
            ASSERT_TRUE(entry.path().filename() == "settings.txt" ||
                        isTemporaryNameOf("settings.txt", entry.path().filename().string()))
                << entry.path();
        removeLeftoverTemporaries(file(), std::chrono::seconds(0));
        ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
    // Not a condition of the test (it depends on the machine's speed), but a run where no kill landed
    // inside a write would have shown little.
    std::cout << kKills << " kills, " << confirmed << " values written, " << leftovers
              << " kills inside a write\n";
}

TEST_F(SettingsFaults, ASecondCopyStartingOnTheFolderLosesNoneOfTheFirstCopysWrites) {
    constexpr int kWrites = 1500;
    ASSERT_TRUE(settings().setString("value", payload(0)));
    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        int lost = 0;
        for (int n = 1; n <= kWrites; ++n)
            lost += !settings().setString("value", payload(n));
        ::_exit(lost > 0 ? 1 : 0);
    }
    // The second copy starts again and again while the first one writes; each start reads a whole
    // file, and every write of the first copy reaches the disk.
    int status = 0, starts = 0;
    pid_t ended = 0;
    for (; (ended = ::waitpid(first, &status, WNOHANG)) == 0 && starts < 1000000; ++starts) {
        start(folder);
        ASSERT_FALSE(settings().getString("value", "").empty()) << "start " << starts;
    }
    if (ended == 0) ended = ::waitpid(first, &status, 0);
    ASSERT_EQ(ended, first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first copy lost writes";
    start(folder);
    EXPECT_EQ(settings().getString("value", ""), payload(kWrites));
    std::cout << starts << " starts of a second copy during " << kWrites << " writes\n";
}

TEST_F(SettingsFaults, AFullDiskKeepsTheOldFileAndTheNewValueForTheRun) {
    ASSERT_TRUE(settings().setString("value", "old"));
    std::string old = readRaw();

    struct Case {
        const char* what;
        // Makes the disk full for the child and returns false when this machine cannot.
        bool (*fill)(const fs::path& folder);
    };
    const Case cases[] = {
        {"a file-size limit",
         [](const fs::path&) {
             ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
             rlimit limit{4096, 4096};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
        {"a small tmpfs",
         [](const fs::path& folder) {
             // Needs the right to mount (root outside a container, or a namespace of its own).
             if (::unshare(CLONE_NEWNS) != 0 ||
                 ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                 return false;
             std::string copy = (folder.parent_path() / (folder.filename().string() + ".old")).string();
             fs::copy_file(folder / "settings.txt", copy, fs::copy_options::overwrite_existing);
             if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0) return false;
             fs::copy_file(copy, folder / "settings.txt");
             fs::remove(copy);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 0: the write failed and the run keeps the value; 2: this machine cannot make the disk full.
        int status = inChild([&] {
            if (!c.fill(folder)) return 2;
            bool written = settings().setString("value", payload(1));
            bool kept = settings().getString("value", "") == payload(1);
            std::string afterwards = readRaw();
            int others = 0;
            for (const auto& entry : fs::directory_iterator(folder))
                others += entry.path().filename() != "settings.txt";
            start(folder);
            bool oldOnDisk = afterwards == old && settings().getString("value", "") == "old";
            return !written && kept && oldOnDisk && others == 0 ? 0 : 1;
        });
        if (status == 2) {
            std::cout << "skipped " << c.what << ": not possible here\n";
            continue;
        }
        EXPECT_EQ(status, 0)
            << "the write must fail, keep the value for the run and leave the old file alone";
        start(folder);
        EXPECT_EQ(settings().getString("value", ""), "old");
    }
}

TEST_F(SettingsFaults, OddDataFoldersStartWithDefaultsOrTheStoredValues) {
    // The place a link in place of the settings file points to: a write must never go through it.
    fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    struct Case {
        const char* what;
        // Makes the odd data folder at or below `base` (which does not exist yet) and returns it.
        fs::path (*make)(const fs::path& base, const fs::path& elsewhere);
        bool keepsWrites;  // a value written is read by the next start
    };
    const Case cases[] = {
        {"missing", [](const fs::path& base, const fs::path&) { return base; }, true},
        {"missing with its parent", [](const fs::path& base, const fs::path&) { return base / "deeper"; },
         true},
        {"a link to a folder",
         [](const fs::path& base, const fs::path&) {
             fs::create_directories(base.string() + ".real");
             fs::create_directory_symlink(base.string() + ".real", base);
             return base;
         },
         true},
        {"a dangling link",
         [](const fs::path& base, const fs::path&) {
             fs::create_directory_symlink(base.string() + ".gone", base);
             return base;
         },
         false},
        {"a link to itself",
         [](const fs::path& base, const fs::path&) {
             fs::create_symlink(base, base);
             return base;
         },
         false},
        {"a plain file",
         [](const fs::path& base, const fs::path&) {
             std::ofstream(base) << "not a folder";
             return base;
         },
         false},
        {"the settings file a link to a folder",
         [](const fs::path& base, const fs::path& elsewhere) {
             fs::create_directories(base);
             fs::create_directory_symlink(elsewhere, base / "settings.txt");
             return base;
         },
         true},
        {"the settings file a link to itself",
         [](const fs::path& base, const fs::path&) {
             fs::create_directories(base);
             fs::create_symlink(base / "settings.txt", base / "settings.txt");
             return base;
         },
         true},
        {"the settings file a folder",
         [](const fs::path& base, const fs::path&) {
             fs::create_directories(base / "settings.txt" / "inside");
             return base;
         },
         false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path data = c.make(folder / std::to_string(++number), elsewhere);
        start(data);
        EXPECT_EQ(settings().getInt("level", 7), 7);
        EXPECT_EQ(settings().setInt("level", 3), c.keepsWrites);
        EXPECT_EQ(settings().getInt("level", 7), 3) << "the run keeps the value either way";
        start(data);
        EXPECT_EQ(settings().getInt("level", 7), c.keepsWrites ? 3 : 7);
    }
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "a write went through a link";
}

TEST_F(SettingsFaults, AnUnwritableFolderKeepsItsStoredValues) {
    ASSERT_TRUE(settings().setInt("level", 2));
    fs::permissions(folder, fs::perms::all &
                                ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
    int status = inChild([&] {
        // Root writes into any folder whatever its mode: hand the folder to nobody and become nobody.
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::chown(folder.c_str(), kNobody, kNobody) != 0 ||
                                 ::chown(file().c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
                                 ::setuid(kNobody) != 0))
            return 2;
        start(folder);
        bool read = settings().getInt("level", 0) == 2;
        bool refused = !settings().setInt("level", 5);
        start(folder);
        return read && refused && settings().getInt("level", 0) == 2 ? 0 : 1;
    });
    ASSERT_NE(status, 2) << "cannot drop root's rights";
    EXPECT_EQ(status, 0);
}
