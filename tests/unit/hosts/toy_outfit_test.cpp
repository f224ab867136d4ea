// The toy's clothes as the build drew them, checked against the toy's own pieces (its sewing data): an
// outfit leaves every arm above it, its sleeve following the arm from the shoulder and the paw showing
// beyond; a decoration lies within the neck, below the chin and inside the torso.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/unit/hosts/assets_test_support.h"

namespace {

struct Point {
    double x = 0, y = 0;
};

// One sewing piece of a toy. The outline is a closed shape whose last point joins back to its
// first without being repeated, which inside() relies on.
struct Piece {
    std::string kind;
    std::vector<Point> outline;  // on the worn pictures' canvas
};

struct Toy {
    const char* name;
    int number;
    std::size_t arms;  // arm or paw pieces the recipe gives it
};

// The arm count is checked against what the recipe yields, so a recipe that loses its arms fails
// the test instead of skipping the arm checks. For a toy with 0 arms the outfit test checks only
// that each picture loads.
const Toy kToys[] = {{"tuzi", 1, 0}, {"huli", 2, 2}, {"lu", 3, 0}, {"xiongmao", 4, 2}};
constexpr int kChoices = 8;
// The stuffed body the clothes are drawn on is every piece swollen by this much.
constexpr double kPuff = 10;

// Reads the toy's recipe into canvas coordinates. JSON that can't be parsed leaves a null document
// and gives an empty list, which the tests then report as a missing head.
std::vector<Piece> piecesOf(const Toy& toy) {
    rapidjson::Document doc;
    doc.Parse(assets_test::readFile(std::string(QUILTORA_ASSET_DIR) + "/1_" + std::to_string(toy.number) +
                                    "/pattern.json")
                  .c_str());
    std::vector<Piece> pieces;
    if (!doc.IsObject()) return pieces;
    // The recipe's points don't include the canvas margin, so the pad goes onto both coordinates:
    // with a pad of 12, (100, 50) becomes (112, 62).
    double pad = doc["bodyPad"].GetDouble();
    for (const auto& p : doc["pieces"].GetArray()) {
        Piece piece{p["kind"].GetString(), {}};
        for (const auto& q : p["outline"].GetArray())
            piece.outline.push_back({q[0].GetDouble() + pad, q[1].GetDouble() + pad});
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Returns the first piece of that kind, or null. The pointer leads into the vector, which must
// outlive it and not grow meanwhile.
const Piece* find(const std::vector<Piece>& pieces, const std::string& kind) {
    for (const auto& p : pieces)
        if (p.kind == kind) return &p;
    return nullptr;
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. In a
// square from (0, 0) to (10, 10), the point (5, 5) crosses only the edge at x = 10, so it is
// inside.
bool inside(const std::vector<Point>& outline, double x, double y) {
    bool in = false;
    // Starting j at the last point includes the closing edge. An empty outline wraps j round, but
    // the loop body then doesn't run.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point &a = outline[i], &b = outline[j];
        // The first test takes just the edges with one end on each side of y. It counts a corner
        // shared by two edges once, and it skips level edges, whose equal y values would make the
        // division fail.
        if ((a.y > y) != (b.y > y) && x < a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y)) in = !in;
    }
    return in;
}

// Distance to the outline, which is sampled densely enough for its points to stand for it.
double distanceTo(const std::vector<Point>& outline, double x, double y) {
    double best = 1e9;
    for (const Point& p : outline)
        best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
}

// A failed load is only an EXPECT, since an ASSERT can't be used in a function that returns a
// value; the callers stop on an empty image.
engine::Image picture(const std::string& name) {
    engine::Image image;
    EXPECT_TRUE(engine::Image::loadFile(std::string(QUILTORA_ASSET_DIR) + "/" + name, image)) << name;
    return image;
}

// Rounds to the nearest pixel and counts everything outside the picture as transparent, so callers
// need no bounds check.
int alphaAt(const engine::Image& image, double x, double y) {
    int px = int(std::lround(x)), py = int(std::lround(y));
    if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) return 0;
    return image.pixel(px, py).a;
}

}  // namespace

TEST(ToyOutfits, EveryOutfitLeavesTheArmsAboveItWithSleevesThatFollowThem) {
    for (const Toy& toy : kToys) {
        SCOPED_TRACE(toy.name);
        const auto pieces = piecesOf(toy);
        const Piece* head = find(pieces, "head");
        ASSERT_TRUE(head);
        std::vector<const Piece*> arms;
        for (const auto& p : pieces)
            if (p.kind == "arm" || p.kind == "paw") arms.push_back(&p);
        ASSERT_EQ(arms.size(), toy.arms);
        // The mean of the head's outline points, used only to tell which end of an arm is the
        // shoulder.
        double hx = 0, hy = 0;
        for (const Point& p : head->outline)
            hx += p.x / double(head->outline.size()), hy += p.y / double(head->outline.size());

        for (int n = 1; n <= kChoices; ++n) {
            SCOPED_TRACE("outfit " + std::to_string(n));
            const auto outfit =
                picture("wj_2/wj_" + std::string(toy.name) + "/wj_yifu" + std::to_string(n) + ".png");
            ASSERT_FALSE(outfit.empty());
            for (const Piece* arm : arms) {
                // The arm's long axis, from the end nearer the head (the shoulder) to the paw.
                Point shoulder, paw;
                double length = 0;
                // The two outline points farthest apart mark the ends of the arm. Length and both
                // ends change together, so they describe the same pair.
                for (const Point& a : arm->outline)
                    for (const Point& b : arm->outline)
                        if (double d = std::hypot(a.x - b.x, a.y - b.y); d > length)
                            length = d, shoulder = a, paw = b;
                // The search finds the pair in outline order, which says nothing about which end
                // is which; the end nearer the head becomes the shoulder.
                if (std::hypot(shoulder.x - hx, shoulder.y - hy) > std::hypot(paw.x - hx, paw.y - hy))
                    std::swap(shoulder, paw);
                const double ux = (paw.x - shoulder.x) / length, uy = (paw.y - shoulder.y) / length;
                // Every pixel well inside the arm, by how far along the arm it lies (0 shoulder, 1 paw).
                struct Sample {
                    double along;
                    bool covered;
                };
                std::vector<Sample> samples;
                double reach = 0;
                for (int y = 0; y < outfit.height(); ++y)
                    for (int x = 0; x < outfit.width(); ++x) {
                        // Leaves out pixels within 4 of the outline, where the drawn edge and the
                        // recipe's line may differ slightly.
                        if (!inside(arm->outline, x, y) || distanceTo(arm->outline, x, y) < 4) continue;
                        // Projects the pixel onto the axis. For an arm from (100, 100) to (100,
                        // 300), the pixel (110, 200) lies 100 along a length of 200, so 0.5.
                        const double along = ((x - shoulder.x) * ux + (y - shoulder.y) * uy) / length;
                        const bool covered = alphaAt(outfit, x, y) > 128;
                        if (covered) reach = std::max(reach, along);
                        samples.push_back({along, covered});
                    }
                // Without enough samples the checks below would pass on an arm that lies off the
                // picture.
                ASSERT_GT(samples.size(), 1000u);
                EXPECT_LE(reach, 0.8) << "the paw end of the arm shows beyond the garment";
                int before = 0, coveredBefore = 0;
                // Stops 0.08 short of the farthest covered pixel, so a slanted or curved cuff
                // doesn't count as holes. With a reach of 0.5, samples below 0.42 count, and nine
                // in ten must be covered.
                for (const Sample& s : samples)
                    if (s.along < reach - 0.08) ++before, coveredBefore += s.covered;
                if (before > 0) {
                    EXPECT_GE(coveredBefore, before * 0.9)
                        << "a sleeve covers the arm from the shoulder down, not a patch of it";
                }
            }
        }
    }
}

TEST(ToyOutfits, EveryDecorationLiesWithinTheNeck) {
    for (const Toy& toy : kToys) {
        SCOPED_TRACE(toy.name);
        const auto pieces = piecesOf(toy);
        const Piece *head = find(pieces, "head"), *torso = find(pieces, "body");
        ASSERT_TRUE(head && torso);
        for (int n = 1; n <= kChoices; ++n) {
            SCOPED_TRACE("decoration " + std::to_string(n));
            const auto worn =
                picture("wj_2/wj_" + std::string(toy.name) + "/wj_lingjie" + std::to_string(n) + ".png");
            ASSERT_FALSE(worn.empty());
            int shown = 0, offTheTorso = 0, onTheChin = 0;
            for (int y = 0; y < worn.height(); ++y)
                for (int x = 0; x < worn.width(); ++x) {
                    // A lower limit than the 128 used for outfits, so fainter parts of the
                    // decoration count too.
                    if (alphaAt(worn, x, y) <= 64) continue;
                    ++shown;
                    // The worn body reaches kPuff beyond the outline, and 2 more pixels are
                    // allowed for drawing: up to 12 outside the torso is still on it.
                    if (!inside(torso->outline, x, y) && distanceTo(torso->outline, x, y) > kPuff + 2)
                        ++offTheTorso;
                    if (inside(head->outline, x, y) || distanceTo(head->outline, x, y) < kPuff) ++onTheChin;
                }
            // A nearly blank picture would otherwise pass both zero counts below.
            EXPECT_GT(shown, 400);
            EXPECT_EQ(offTheTorso, 0) << "a collar wider than the neck floats beside it";
            EXPECT_EQ(onTheChin, 0) << "the decoration sits below the chin, not on it";
        }
    }
}
