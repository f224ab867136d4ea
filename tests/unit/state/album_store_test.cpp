// The album on the disk: the newest 200 entries kept, damaged entries skipped, a full disk leaving
// the album as it was. Real files in a fresh folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <random>

#include "state/album/AlbumStore.h"

namespace fs = std::filesystem;
using album::AlbumStore;
using album::Entry;
using album::Kind;

namespace {
class AlbumStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/album-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        folder = root / "album";
    }
    void TearDown() override { fs::remove_all(root); }

    // A picture of `side` × `side` of noise (so that its PNG is about side² × 4 bytes) or of one colour.
    static engine::Image picture(int side, bool noise, uint8_t shade = 0) {
        engine::Image image(side, side);
        std::mt19937 random(side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixel(
                    x, y,
                    noise ? engine::Color4B{uint8_t(random()), uint8_t(random()), uint8_t(random()), 255}
                          : engine::Color4B{shade, 100, 200, 255});
        return image;
    }
    static std::vector<int> ids(const std::vector<Entry>& entries) {
        std::vector<int> out;
        for (const Entry& e : entries)
            out.push_back(e.id);
        return out;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    void writeIndex(const std::string& text) const { std::ofstream(folder / "index.txt") << text; }

    fs::path root, folder;
};

TEST_F(AlbumStoreTest, KeepsTheNewest200AndDropsTheOldestFiles) {
    AlbumStore store(folder);
    pattern::ToyChoices fox;
    fox.animal = 2, fox.colour = 3, fox.fabricPattern = 5, fox.eyes = 4;
    for (int i = 1; i <= 203; ++i)
        ASSERT_TRUE(i == 202 ? store.add(Kind::toy, picture(6, false, uint8_t(i)), fox)
                             : store.add(Kind::photo, picture(6, false, uint8_t(i))))
            << i;
    std::vector<Entry> entries = AlbumStore(folder).entries();
    ASSERT_EQ(entries.size(), 200u);
    EXPECT_EQ(entries.front().id, 203);
    EXPECT_EQ(entries.back().id, 4);
    EXPECT_TRUE(std::is_sorted(entries.rbegin(), entries.rend(),
                               [](const Entry& a, const Entry& b) { return a.id < b.id; }));
    // The toy keeps what its sewing pattern needs.
    EXPECT_EQ(entries[1].kind, Kind::toy);
    EXPECT_EQ(entries[1].toy.animal, 2);
    EXPECT_EQ(entries[1].toy.colour, 3);
    EXPECT_EQ(entries[1].toy.fabricPattern, 5);
    EXPECT_EQ(entries[1].toy.eyes, 4);
    EXPECT_EQ(entries[0].kind, Kind::photo);
    for (int gone : {1, 2, 3}) {
        EXPECT_FALSE(fs::exists(store.picturePath(gone))) << gone;
        EXPECT_FALSE(fs::exists(store.thumbnailPath(gone))) << gone;
    }
    EXPECT_EQ(files().size(), 401u);  // two files an entry and the index
    // The picture is kept whole, the thumbnail made once, no larger than its side.
    engine::Image big = picture(600, false), thumb;
    ASSERT_TRUE(store.add(Kind::photo, big));
    ASSERT_TRUE(engine::Image::loadFile(store.thumbnailPath(204), thumb));
    EXPECT_EQ(thumb.width(), AlbumStore::kThumbSide);
    engine::Image kept;
    ASSERT_TRUE(engine::Image::loadFile(store.picturePath(204), kept));
    EXPECT_EQ(kept.width(), 600);
    EXPECT_EQ(AlbumStore(folder).entries().size(), 200u);
}

TEST_F(AlbumStoreTest, DamagedEntriesAreSkipped) {
    AlbumStore store(folder);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(store.add(Kind::photo, picture(4, false)));
    fs::remove(store.picturePath(2));    // a picture gone
    fs::remove(store.thumbnailPath(3));  // a thumbnail gone
    std::ofstream(folder / "9.png") << "x";
    std::ofstream(folder / "9-small.png") << "x";
    writeIndex(
        "quiltora-album 1\n"
        "1 photo 1 8 0 0 0 1 1 1\n"
        "2 photo 1 8 0 0 0 1 1 1\n"
        "3 photo 1 8 0 0 0 1 1 1\n"
        "4 photo 1 8 0 0 0 1 1 1\n"
        "4 toy 1 8 0 0 0 1 1 1\n"          // the same number twice: the first stands
        "../../9 photo 1 8 0 0 0 1 1 1\n"  // not a number
        "-9 photo 1 8 0 0 0 1 1 1\n"
        "9 toy 7 8 0 0 0 1 1 1\n"  // no such animal
        "9 video 1 8 0 0 0 1 1 1\n"
        "9 photo 1 8 0\n"
        "9 photo 1 8 0 0 0 1 1 1 extra\n"
        "\x01\xff garbage\n");
    EXPECT_EQ(ids(store.entries()), (std::vector<int>{4, 1}));
    EXPECT_EQ(store.entries().front().kind, Kind::photo);
    // A later entry goes after the newest listed one, and the lines that were not entries are gone.
    ASSERT_TRUE(store.add(Kind::photo, picture(4, false)));
    EXPECT_EQ(ids(store.entries()), (std::vector<int>{5, 4, 1}));

    struct Case {
        const char* what;
        std::string index;
    };
    const Case unreadable[] = {
        {"another header", "quiltora-album 2\n1 photo 1 8 0 0 0 1 1 1\n"},
        {"no header", "1 photo 1 8 0 0 0 1 1 1\n"},
        {"empty", ""},
        {"too large", "quiltora-album 1\n" + std::string(100000, '1')},
    };
    for (const Case& c : unreadable) {
        SCOPED_TRACE(c.what);
        writeIndex(c.index);
        EXPECT_TRUE(store.entries().empty());
    }
    fs::remove(folder / "index.txt");
    EXPECT_TRUE(store.entries().empty());
    // Removing: the entry's files go with it.
    writeIndex("quiltora-album 1\n1 photo 1 8 0 0 0 1 1 1\n4 photo 1 8 0 0 0 1 1 1\n");
    EXPECT_TRUE(store.remove(1));
    EXPECT_FALSE(store.remove(1));
    EXPECT_FALSE(fs::exists(store.picturePath(1)));
    EXPECT_EQ(ids(store.entries()), (std::vector<int>{4}));
}

TEST_F(AlbumStoreTest, AFullDiskLeavesTheAlbumAsItWas) {
    struct Case {
        const char* what;
        int entriesBefore;  // an index of this many entries
        int side;           // of the picture added
        bool noise;
    };
    // A file-size limit of 4 KiB: a picture of noise does not fit; a small picture does, but the
    // index of 200 entries does not.
    const Case cases[] = {
        {"the picture does not fit", 3, 64, true},
        {"the index does not fit", 199, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        AlbumStore store(folder);
        for (int i = 0; i < c.entriesBefore; ++i)
            ASSERT_TRUE(store.add(Kind::photo, picture(2, false)));
        std::vector<std::string> before = files();
        std::vector<int> listed = ids(store.entries());
        pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
            rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
            ::_exit(store.add(Kind::photo, picture(c.side, c.noise)) ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the write did not fail";
        EXPECT_EQ(files(), before);
        EXPECT_EQ(ids(store.entries()), listed);
    }
}
}  // namespace
