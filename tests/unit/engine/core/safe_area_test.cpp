// The safe area the layout works in: the window less its insets, where insets from outside that
// would leave less than half of a side are cut down so that the bar and the pop-ups stay on it.
#include <gtest/gtest.h>

#include "engine/core/Director.h"

using engine::Director;

TEST(SafeArea, InsetsAreKeptOrCutToHalfOfEachSide) {
    struct Case {
        const char* what;
        float left, bottom, right, top;
        engine::Rect expected;
    };
    // A 1000 × 2000 window.
    const Case cases[] = {
        {"none", 0, 0, 0, 0, {0, 0, 1000, 2000}},
        {"a phone's notch and bar", 0, 34, 0, 47, {0, 34, 1000, 1919}},
        {"exactly half", 250, 500, 250, 500, {250, 500, 500, 1000}},
        {"larger than the window", 0, 0, 0, 5000, {0, 0, 1000, 1000}},
        {"both sides too large, cut alike", 900, 3000, 2700, 1000, {125, 750, 500, 1000}},
        {"negative", -50, -1, 0, 0, {0, 0, 1000, 2000}},
    };
    Director* director = Director::getInstance();
    engine::Size before = director->getWinSize();
    director->setWinSize({1000, 2000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director->setSafeAreaInsets(c.left, c.bottom, c.right, c.top);
        engine::Rect safe = director->getSafeAreaRect();
        EXPECT_FLOAT_EQ(safe.minX(), c.expected.minX());
        EXPECT_FLOAT_EQ(safe.minY(), c.expected.minY());
        EXPECT_FLOAT_EQ(safe.size.width, c.expected.size.width);
        EXPECT_FLOAT_EQ(safe.size.height, c.expected.size.height);
    }
    director->setSafeAreaInsets(0, 0, 0, 0);
    director->setWinSize(before);
}
