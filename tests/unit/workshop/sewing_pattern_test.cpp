// Each toy's sewing pattern read back as a printer would: pdfinfo for the paper, pdftoppm renders at
// 72 and 300 dpi for the test square's size, every part of the cutting screen drawn at its true size
// with its seam allowance, and the chosen face drawn on the head.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/screens/ScreenManager.h"
#include "engine/core/EventListener.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneReader.h"
#include "services/language/LanguageManager.h"
#include "state/DataManager.h"
#include "styling/SaveFaceView.h"
#include "tests/unit/app/GameFixture.h"
#include "tests/unit/services/BridgeStandIns.h"
#include "workshop/pattern/SewingPattern.h"

extern char** environ;

using namespace engine;
using namespace game::testing;
namespace fs = std::filesystem;

namespace {

constexpr double kMmPerInch = 25.4;

// Runs a program of poppler-utils; its standard output goes to `output`. True when it exits with 0.
bool run(std::vector<std::string> args, const fs::path& output) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int status = -1;
    bool started = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SewingPatterns : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        folder = dataFolder / "patterns";
        fs::create_directories(folder);
    }

    fs::path write(const pattern::ToyChoices& choices, pattern::Paper paper, const std::string& name) {
        fs::path pdf = folder / (name + ".pdf");
        EXPECT_EQ(
            pattern::writeSewingPattern(QUILTORA_ASSET_DIR, choices, paper, LANGUAGE_YINGYU, pdf.string()),
            "");
        return pdf;
    }

    // "Pages:" and "Page size:" of pdfinfo.
    std::map<std::string, std::string> info(const fs::path& pdf) {
        fs::path out = folder / "info.txt";
        EXPECT_TRUE(run({"pdfinfo", pdf.string()}, out));
        std::map<std::string, std::string> fields;
        std::istringstream lines(text(out));
        for (std::string line; std::getline(lines, line);)
            if (auto colon = line.find(':'); colon != std::string::npos)
                fields[line.substr(0, colon)] = line.substr(line.find_first_not_of(' ', colon + 1));
        return fields;
    }

    Image render(const fs::path& pdf, int page, int dpi) {
        std::string prefix = (folder / ("page" + std::to_string(page) + "-" + std::to_string(dpi))).string();
        EXPECT_TRUE(run({"pdftoppm", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                         std::to_string(page), "-png", "-singlefile", pdf.string(), prefix},
                        folder / "log.txt"));
        Image image;
        EXPECT_TRUE(Image::loadFile(prefix + ".png", image)) << prefix;
        return image;
    }

    fs::path folder;
};

// How dark a pixel is, 0 (white) to 1 (black).
double darkness(const Image& image, int x, int y) {
    Color4B c = image.pixel(x, y);
    return 1 - (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255;
}

int px(double mm, int dpi) {
    return int(std::floor(mm / kMmPerInch * dpi));
}

// The inked length, in millimetres, along a row (or a column) between two points of the page: the sum
// of every pixel's darkness, so the anti-aliased edges count for what they cover.
double inked(const Image& image, int dpi, double fixedMm, double fromMm, double toMm, bool row) {
    double sum = 0;
    for (int i = px(fromMm, dpi); i < px(toMm, dpi); ++i)
        sum += row ? darkness(image, i, px(fixedMm, dpi)) : darkness(image, px(fixedMm, dpi), i);
    return sum / dpi * kMmPerInch;
}

pattern::PatternToy toyOf(int animal) {
    std::string error;
    auto toy = pattern::loadPatternToy(QUILTORA_ASSET_DIR, animal, error);
    EXPECT_TRUE(toy) << error;
    return toy.value_or(pattern::PatternToy{});
}

}  // namespace

TEST_P(SewingPatterns, PrintAtTrueSizeWithEveryPartOfTheCuttingScreen) {
    const int animal = GetParam();
    pattern::ToyChoices choices;
    choices.animal = animal;
    choices.colour = 5;
    choices.fabricPattern = 3;
    const pattern::PatternToy toy = toyOf(animal);
    ASSERT_FALSE(toy.pieces.empty());

    for (pattern::Paper paper : {pattern::Paper::A4, pattern::Paper::Letter}) {
        bool a4 = paper == pattern::Paper::A4;
        SCOPED_TRACE(a4 ? "A4" : "Letter");
        fs::path pdf = write(choices, paper, a4 ? "a4" : "letter");
        auto fields = info(pdf);
        EXPECT_EQ(fields["Page size"], a4 ? "595.276 x 841.89 pts (A4)" : "612 x 792 pts (letter)");
        pattern::PatternLayout layout = pattern::layOut(toy, paper);
        EXPECT_EQ(fields["Pages"], std::to_string(layout.pages));

        // The test square, measured across its middle both ways, at both resolutions.
        const pattern::Rect& s = layout.testSquare;
        for (int dpi : {72, 300}) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi");
            Image page = render(pdf, 1, dpi);
            double midX = (s.left + s.right) / 2, midY = (s.top + s.bottom) / 2;
            EXPECT_NEAR(inked(page, dpi, midY, s.left - 5, s.right + 2, true), pattern::kTestSquare, 0.5);
            EXPECT_NEAR(inked(page, dpi, midX, s.top - 4, s.bottom + 2, false), pattern::kTestSquare, 0.5);
        }
    }

    // Every part of the cutting screen is in the pattern ...
    RefPtr<Node> tree(SceneReader::loadTree("1_" + std::to_string(animal) + ".csb"));
    ASSERT_TRUE(tree);
    std::set<int> cut, inPattern;
    Node* doll = tree->getChildByName("doll");
    ASSERT_NE(doll, nullptr);
    for (int k = 1; Node* part = doll->getChildByName("bu" + std::to_string(k)); ++k)
        for (Node* piece : part->getChildByName("bu")->getChildren())
            cut.insert(piece->getTag());
    for (const auto& p : toy.pieces)
        inPattern.insert(p.tag);
    EXPECT_EQ(cut, inPattern);

    // ... and drawn on its page: the cutting line lies 1 cm outside the stitching line the child cut
    // on screen, so the ink's box is the outline's box grown by the seam allowance.
    fs::path pdf = folder / "a4.pdf";
    pattern::PatternLayout layout = pattern::layOut(toy, pattern::Paper::A4);
    std::map<int, Image> pages;
    for (int tag : cut) {
        SCOPED_TRACE("piece " + std::to_string(tag));
        auto placed = std::find_if(layout.pieces.begin(), layout.pieces.end(),
                                   [&](const pattern::PlacedPiece& p) { return p.tag == tag; });
        ASSERT_NE(placed, layout.pieces.end());
        ASSERT_EQ(placed->rows * placed->columns, 1) << "every toy's piece fits on a page";
        if (!pages.count(placed->page)) pages[placed->page] = render(pdf, placed->page, 72);
        const Image& page = pages[placed->page];
        const pattern::PatternPiece& piece =
            *std::find_if(toy.pieces.begin(), toy.pieces.end(), [&](const auto& p) { return p.tag == tag; });
        pattern::Rect outline = pattern::boundsOf(piece.stitch);
        pattern::Point topLeft = pattern::onPage(*placed, piece, {outline.left, outline.top});
        int left = page.width(), top = page.height(), right = -1, bottom = -1;
        for (int y = px(placed->onPage.top, 72); y < px(placed->onPage.bottom, 72); ++y)
            for (int x = px(placed->onPage.left, 72); x < px(placed->onPage.right, 72); ++x)
                if (darkness(page, x, y) > 0.25) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const double mm = kMmPerInch / 72, seam = pattern::kSeamAllowance;
        EXPECT_NEAR(left * mm, topLeft.x - seam, 1.2);
        EXPECT_NEAR(top * mm, topLeft.y - seam, 1.2);
        EXPECT_NEAR((right + 1) * mm, topLeft.x + outline.width() + seam, 1.2);
        EXPECT_NEAR((bottom + 1) * mm, topLeft.y + outline.height() + seam, 1.2);
    }
}

// The face on the head is the chosen one: within each face part's box the drawing is that choice's
// worn picture, closer to it than to any other choice's.
TEST_P(SewingPatterns, MarkTheChosenFaceOnTheHead) {
    const int animal = GetParam();
    const pattern::PatternToy toy = toyOf(animal);
    ASSERT_FALSE(toy.face.empty());
    pattern::ToyChoices choices;
    choices.animal = animal;
    choices.eyes = 3;
    choices.nose = 5;
    choices.mouth = 7;
    fs::path pdf = write(choices, pattern::Paper::A4, "face");
    pattern::PatternLayout layout = pattern::layOut(toy, pattern::Paper::A4);
    auto head = std::find_if(layout.pieces.begin(), layout.pieces.end(),
                             [&](const pattern::PlacedPiece& p) { return p.tag == toy.headTag; });
    ASSERT_NE(head, layout.pieces.end());
    const pattern::PatternPiece& headPiece = *std::find_if(
        toy.pieces.begin(), toy.pieces.end(), [&](const auto& p) { return p.tag == toy.headTag; });
    const int dpi = 150;
    Image page = render(pdf, head->page, dpi);
    const pattern::Point origin = pattern::onPage(*head, headPiece, {0, 0});
    auto picture = [&](const std::string& part, int number) {
        Image image;
        EXPECT_TRUE(Image::load(SaveFaceView::getDollPicture(part, animal, number), image));
        return image;
    };
    // A page pixel's centre on the body's canvas, where the worn pictures are drawn.
    auto onCanvas = [&](int x, int y) {
        double tx = (x + 0.5) / dpi * kMmPerInch - origin.x, ty = (y + 0.5) / dpi * kMmPerInch - origin.y;
        return std::pair<int, int>{int((tx + toy.bodyPad) / pattern::kMillimetresPerUnit),
                                   int((ty + toy.bodyPad) / pattern::kMillimetresPerUnit)};
    };
    auto alphaAt = [](const Image& image, std::pair<int, int> at) {
        auto [cx, cy] = at;
        return cx >= 0 && cy >= 0 && cx < image.width() && cy < image.height() ? image.pixel(cx, cy).a : 0;
    };
    for (const pattern::FaceMark& mark : toy.face) {
        SCOPED_TRACE(mark.part);
        std::vector<Image> others;
        for (const pattern::FaceMark& other : toy.face)
            if (other.part != mark.part)
                others.push_back(picture(other.part, pattern::faceChoice(choices, other.part)));
        // Inside the box's dashed edge; the background is the head's fill.
        pattern::Rect box{mark.box.left + 1, mark.box.top + 1, mark.box.right - 1, mark.box.bottom - 1};
        const int x0 = px(origin.x + box.left, dpi), x1 = px(origin.x + box.right, dpi),
                  y0 = px(origin.y + box.top, dpi), y1 = px(origin.y + box.bottom, dpi);
        // How far the page is from the picture drawn over the head's fill, per pixel, where no other part
        // of the face is drawn.
        auto distance = [&](int number) {
            Image candidate = picture(mark.part, number);
            double sum = 0;
            int count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    auto at = onCanvas(x, y);
                    if (std::any_of(others.begin(), others.end(),
                                    [&](const Image& o) { return alphaAt(o, at) > 8; }))
                        continue;
                    auto [cx, cy] = at;
                    Color4B ground = page.pixel(x0, y0), seen = page.pixel(x, y);
                    double a = alphaAt(candidate, at) / 255.0;
                    Color4B c = a > 0 ? candidate.pixel(cx, cy) : ground;
                    sum += std::abs(seen.r - (ground.r * (1 - a) + c.r * a)) +
                           std::abs(seen.g - (ground.g * (1 - a) + c.g * a)) +
                           std::abs(seen.b - (ground.b * (1 - a) + c.b * a));
                    ++count;
                }
            return count ? sum / count : 1e9;
        };
        int chosen = pattern::faceChoice(choices, mark.part);
        double best = distance(chosen);
        // Left over: anti-aliasing and the neighbouring boxes' dashed edges crossing this one.
        EXPECT_LT(best, 25) << "the chosen picture, where it goes";
        for (int other = 1; other <= 8; ++other)
            if (other != chosen) {
                EXPECT_GT(distance(other), best * 1.5) << "face choice " << other;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(FourToys, SewingPatterns, ::testing::Values(1, 2, 3, 4));

class PatternKey : public SewingPatterns {
protected:
    void TearDown() override {
        HostChannel::install(nullptr);
        SewingPatterns::TearDown();
    }
    void pressP() {
        auto& events = director()->getEventDispatcher();
        events.keyPressed(kKeyP);
        events.keyReleased(kKeyP);
        frames(1);
    }
    fs::path written() const { return dataFolder / "sewing-pattern.pdf"; }
};

// On the toy dress-up screen the P key writes the toy's pattern, as the child chose it, and hands it
// to the host; elsewhere, or to a host without the method, it does nothing.
TEST_P(PatternKey, HandsTheToysPatternToTheHostOnTheToysScreens) {
    auto* host = services_test::ScriptedHost::install();
    host->methods = {"onSewingPattern", "getCountry"};
    host->answers["getCountry"] = "US";
    DataManager* play = DataManager::getInstance();
    play->setSelectDoll(GetParam());
    ScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    frames(2);
    pressP();
    EXPECT_EQ(host->count("onSewingPattern"), 0) << "not on the home screen";

    ScreenManager::getInstance()->changeScene(SCENE_DOLL_DRESSUP, false);
    frames(2);
    play->setDollDressYanSe(5);
    play->setDollDressHuaWen(3);
    pressP();
    ASSERT_EQ(host->count("onSewingPattern"), 1);
    EXPECT_EQ(host->calls.back(), "onSewingPattern (Ljava/lang/String;)V " + written().string());
    auto fields = info(written());
    EXPECT_EQ(fields["Page size"], "612 x 792 pts (letter)") << "the host's country prints on Letter";
    EXPECT_EQ(fields["Pages"],
              std::to_string(pattern::layOut(toyOf(GetParam()), pattern::Paper::Letter).pages));

    host->methods = {"getCountry"};  // an older host
    fs::remove(written());
    pressP();
    EXPECT_FALSE(fs::exists(written())) << "nothing is left behind";
}

// A link planted under the pattern's name, to a file of the user's or to nowhere: the pattern
// replaces the link and the file it pointed to is left as it was.
TEST_P(PatternKey, WritesInPlaceOfAPlantedLinkNotThroughIt) {
    auto* host = services_test::ScriptedHost::install();
    host->methods = {"onSewingPattern", "getCountry"};
    DataManager::getInstance()->setSelectDoll(GetParam());
    ScreenManager::getInstance()->changeScene(SCENE_DOLL_DRESSUP, false);
    frames(2);
    fs::path victim = dataFolder / "letter.txt";
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "a link to the user's file");
        fs::remove(victim);
        if (!dangling) std::ofstream(victim) << "the user's own words";
        fs::remove(written());
        fs::create_symlink(victim, written());
        pressP();
        EXPECT_FALSE(fs::is_symlink(written()));
        EXPECT_EQ(info(written())["Pages"],
                  std::to_string(pattern::layOut(toyOf(GetParam()), pattern::Paper::A4).pages));
        if (dangling) {
            EXPECT_FALSE(fs::exists(victim));
        } else {
            std::ifstream in(victim);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own words");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TwoToys, PatternKey, ::testing::Values(2, 3));

// A piece larger than the page is cut into tiles that cover it whole, each on a page of its own and
// overlapping its neighbours by the overlap strip.
TEST(SewingPatternLayout, TilesAPieceLargerThanThePage) {
    pattern::PatternToy toy;
    pattern::PatternPiece big;
    big.tag = 1;
    big.stitch = {{0, 0}, {400, 0}, {400, 500}, {0, 500}};
    pattern::PatternPiece small = big;
    small.tag = 2;
    small.stitch = {{0, 0}, {40, 0}, {40, 60}, {0, 60}};
    toy.pieces = {small, big};
    for (pattern::Paper paper : {pattern::Paper::A4, pattern::Paper::Letter}) {
        pattern::PatternLayout layout = pattern::layOut(toy, paper);
        pattern::Rect box = pattern::cutBox(big);
        std::vector<pattern::PlacedPiece> tiles;
        for (const auto& p : layout.pieces)
            if (p.tag == 1) tiles.push_back(p);
        ASSERT_GT(tiles.size(), 1u);
        std::set<int> tilePages;
        for (const auto& t : tiles) {
            tilePages.insert(t.page);
            EXPECT_LE(t.onPage.right, layout.pageWidth - 9.9);
            EXPECT_LE(t.onPage.bottom, layout.pageHeight - 9.9);
            EXPECT_NEAR(t.onPage.width(), t.from.width(), 1e-9);
            EXPECT_NEAR(t.onPage.height(), t.from.height(), 1e-9);
            if (t.column > 0) {
                const auto& left = tiles[std::size_t(t.row * t.columns + t.column - 1)];
                EXPECT_GE(left.from.right - t.from.left, pattern::kOverlap - 1e-9);
            }
            if (t.row > 0) {
                const auto& above = tiles[std::size_t((t.row - 1) * t.columns + t.column)];
                EXPECT_GE(above.from.bottom - t.from.top, pattern::kOverlap - 1e-9);
            }
        }
        EXPECT_EQ(tilePages.size(), tiles.size()) << "one tile a page";
        EXPECT_NEAR(tiles.back().from.right, box.width(), 1e-9) << "the tiles reach the piece's edges";
        EXPECT_NEAR(tiles.back().from.bottom, box.height(), 1e-9);
        auto smallOne = std::find_if(layout.pieces.begin(), layout.pieces.end(),
                                     [](const auto& p) { return p.tag == 2; });
        ASSERT_NE(smallOne, layout.pieces.end());
        EXPECT_EQ(tilePages.count(smallOne->page), 0u);
        EXPECT_EQ(layout.pages, int(tiles.size()) + 3) << "the cover, the tiles, the small piece, the toy";
    }
}

namespace {
double segmentDistance(pattern::Point p, pattern::Point a, pattern::Point b) {
    double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool crosses(pattern::Point a, pattern::Point b, pattern::Point c, pattern::Point d) {
    auto side = [](pattern::Point o, pattern::Point p, pattern::Point q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// The cutting line never crosses itself and keeps the seam allowance from the whole stitching line.
void expectCleanCutLine(const pattern::Outline& stitch) {
    pattern::Outline cut = pattern::grown(stitch, pattern::kSeamAllowance);
    const std::size_t n = cut.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j)
            if ((j + 1) % n != i) {
                EXPECT_FALSE(crosses(cut[i], cut[(i + 1) % n], cut[j], cut[(j + 1) % n]))
                    << "segments " << i << " and " << j;
            }
    for (pattern::Point p : cut) {
        double nearest = 1e9;
        for (std::size_t i = 0; i < stitch.size(); ++i)
            nearest = std::min(nearest, segmentDistance(p, stitch[i], stitch[(i + 1) % stitch.size()]));
        EXPECT_GT(nearest, pattern::kSeamAllowance - 0.5) << p.x << ", " << p.y;
    }
}
}  // namespace

// Between two legs the moved outline would loop back on itself; scissors follow the outer line.
TEST(SewingPatternCutLine, StaysASeamAllowanceOutsideEvenInTightInwardCurves) {
    const pattern::Outline legs = {{0, 0},   {100, 0}, {100, 80}, {60, 80},
                                   {52, 50}, {48, 50}, {40, 80},  {0, 80}};
    pattern::Outline dense;  // points every millimetre, as the toys' outlines have them
    for (std::size_t i = 0; i < legs.size(); ++i) {
        pattern::Point a = legs[i], b = legs[(i + 1) % legs.size()];
        int steps = int(std::hypot(b.x - a.x, b.y - a.y));
        for (int k = 0; k < steps; ++k)
            dense.push_back({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
    }
    expectCleanCutLine(dense);
    for (int animal = 1; animal <= 4; ++animal)
        for (const auto& piece : toyOf(animal).pieces) {
            SCOPED_TRACE("toy " + std::to_string(animal) + " piece " + std::to_string(piece.tag));
            expectCleanCutLine(piece.stitch);
        }
}

TEST(SewingPatternPaper, LetterWhereTheCountryPrintsOnIt) {
    for (const char* letter : {"US", "CA", "MX"})
        EXPECT_EQ(pattern::paperFor(letter), pattern::Paper::Letter) << letter;
    for (const char* a4 : {"GB", "DE", "CN", "", "us"})
        EXPECT_EQ(pattern::paperFor(a4), pattern::Paper::A4) << a4;
}
