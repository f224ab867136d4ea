// Reading and writing files that anyone can replace: pipes, devices and folders are not read (and
// opening them never waits), and a write leaves the old file or the whole new one under its name,
// never a part, and never writes through a link planted there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("quiltora-files-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    static std::string contentOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
    // Runs `body` in a child that a blocking call cannot keep for more than 5 s; its exit status, or
    // -1 when it was killed.
    template <class Body>
    static int inChild(Body body) {
        pid_t child = ::fork();
        if (child == 0) {
            ::alarm(5);
            ::_exit(body());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path folder;
};
}  // namespace

TEST_F(Files, OnlyPlainFilesAreReadAndNothingElseIsWaitedFor) {
    fs::path fifo = folder / "settings.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(folder / "plain.txt") << "words";
    struct Case {
        std::string path;
        bool read;
    };
    const Case cases[] = {
        {fifo.string(), false},   // no writer: a blocking open would wait for ever
        {folder.string(), false}, // a folder
        {"/dev/zero", false},     // a device without end
        {"/dev/null", false},
        {(folder / "plain.txt").string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int status = inChild([&] {
            auto text = readFileText(c.path);
            std::vector<uint8_t> bytes;
            bool read = readFileBytes(c.path, bytes);
            return text.has_value() == c.read && read == c.read ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << (status < 0 ? "the read blocked" : "the read's answer is wrong");
    }
    EXPECT_FALSE(readFileText((folder / "plain.txt").string(), 4)) << "larger than the cap";
}

TEST_F(Files, AWriteReplacesALinkAtItsNameAndNeverWritesThroughIt) {
    fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "mine.txt") << "the user's file";
    fs::create_symlink(elsewhere / "mine.txt", folder / "to-a-file");
    fs::create_symlink(elsewhere / "gone.txt", folder / "dangling");
    for (const char* name : {"to-a-file", "dangling"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeFileAtomically(folder / name, "new content"));
        EXPECT_FALSE(fs::is_symlink(folder / name));
        EXPECT_EQ(contentOf(folder / name), "new content");
    }
    EXPECT_EQ(contentOf(elsewhere / "mine.txt"), "the user's file");
    EXPECT_FALSE(fs::exists(elsewhere / "gone.txt"));
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling", "elsewhere", "to-a-file"}));
}

TEST_F(Files, AWriteThatCannotFinishLeavesTheOldFileAndNothingElse) {
    fs::path file = folder / "photo.png";
    std::ofstream(file) << "old";
    std::string big(64 * 1024, 'x');
    // A file-size limit far below the new content: with the signal ignored the write fails (EFBIG).
    int status = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        AtomicFileWriter writer(file);
        bool wrote = writer.write(big.data(), big.size());
        return !wrote && !writer.commit() && !writeFileAtomically(file, big) ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "the writes must report that they failed";
    EXPECT_EQ(contentOf(file), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"photo.png"}) << "no temporary file is left";

    // A writer given up before its commit leaves nothing either.
    {
        AtomicFileWriter writer(folder / "pattern.pdf");
        ASSERT_TRUE(writer.write(big.data(), big.size()));
    }
    EXPECT_EQ(names(), std::vector<std::string>{"photo.png"});
    EXPECT_FALSE(writeFileAtomically(folder / "no-such-folder" / "x", "x"));
}
