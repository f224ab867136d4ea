// Places where nothing else is, for things laid out at run time on windows of any shape.
#include <gtest/gtest.h>

#include "app/views/FreeSpots.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

TEST(FreeSpots, TheFirstPlaceFromTheBottomLeftThatKeepsClearOfEveryTakenBox) {
    const Rect area{0, 0, 100, 100};
    struct Case {
        const char* what;
        std::vector<Rect> taken;
        std::optional<Vec2> spot;
    };
    const Case cases[] = {
        {"nothing taken: the bottom-left corner", {}, Vec2{10, 10}},
        {"the bottom band taken: the row above it, clear by 5", {{0, 0, 100, 40}}, Vec2{10, 55}},
        {"the left half taken: beside it", {{0, 0, 50, 100}}, Vec2{65, 10}},
        {"a box in the middle: the corner is still free", {{40, 40, 20, 20}}, Vec2{10, 10}},
        {"everything taken: nowhere", {{0, 0, 100, 100}}, std::nullopt},
        {"a gap narrower than the box and its clearance: nowhere",
         {{0, 0, 100, 45}, {0, 70, 100, 30}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Vec2> spot = findFreeSpot(Size{20, 20}, c.taken, area, 5, 5);
        ASSERT_EQ(spot.has_value(), c.spot.has_value());
        if (spot) {
            EXPECT_FLOAT_EQ(spot->x, c.spot->x);
            EXPECT_FLOAT_EQ(spot->y, c.spot->y);
        }
    }
}

TEST(FreeSpots, ABoxLargerThanTheAreaHasNoPlace) {
    EXPECT_FALSE(findFreeSpot(Size{120, 20}, {}, Rect{0, 0, 100, 100}, 0, 5));
}

TEST(FreeSpots, ABoxMovesDownUnderTheBoxesItMeets) {
    const std::vector<Rect> bar{{0, 80, 20, 20}, {80, 90, 20, 10}};
    EXPECT_FLOAT_EQ(dropBelow({10, 50, 50, 40}, bar, 5), -15);  // meets the first: its top to 75
    EXPECT_FLOAT_EQ(dropBelow({10, 50, 80, 45}, bar, 5), -20);  // meets both: under the lower one
    EXPECT_FLOAT_EQ(dropBelow({30, 50, 40, 40}, bar, 5), 0);    // between them
    EXPECT_FLOAT_EQ(dropBelow({10, 10, 50, 80}, bar, 5), 0);    // it would leave the window
}
