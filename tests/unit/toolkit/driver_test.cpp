// Driver scripts playing a tray on the running game: a second finger, and a tool guided by its tip.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "ToolkitFixture.h"
#include "hosts/GameSubjects.h"
#include "hosts/driver/ScriptDriver.h"

using namespace engine;
using namespace game::testing;

namespace {
class TrayScripts : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        hosts::registerGameSubjects();
        tray = show<Tray>("tray.csb");
        tray->takeDrags = true;
    }
    // Feeds the text to the driver as if it were a script file and keeps its log and summary in
    // output, so that a failed assertion can print them.
    bool run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        hosts::ScriptDriver driver(out, ".", nullptr);
        bool passed = driver.run(in);
        output = out.str() + driver.summary();
        return passed;
    }
    Tray* tray = nullptr;
    std::string output;
};
}  // namespace

TEST_F(TrayScripts, ASecondFingerOnAnotherToolChangesNothingAndTheNextTouchWorks) {
    // With a pull the first press is not yet a drag, so the second finger is tried in both states:
    // while the first one only presses, and again once the copy floats.
    tray->setDropType(TOOL_DROP_PULL);
    ASSERT_TRUE(
        run("down 100 100\n"
            "down2 300 100\n"
            "up2 300 100\n"
            "move 100 300\n"
            "expect @EffectLayer/drop_view exists == true\n"
            "down2 300 100\n"
            "move2 300 400\n"
            "up2 300 400\n"
            "move 200 500\n"
            "expect @EffectLayer/drop_view wx == 200\n"
            "up 200 500\n"
            "wait 0.5\n"
            "expect @EffectLayer/drop_view exists == false\n"
            "tapnode @MainLayer//chalk\n"))
        << output;
    ASSERT_EQ(tray->dropOffers.size(), 1u);
    EXPECT_EQ(tray->dropOffers[0], tray->tool("tool1", "duster"));
    EXPECT_EQ(tray->dropEnds, 1);
    ASSERT_EQ(tray->clicks.size(), 1u);
    EXPECT_EQ(tray->clicks[0], tray->tool("tool1", "chalk"));
}

TEST_F(TrayScripts, DragTipCarriesTheToolsTipOverEveryTargetInOrder) {
    ASSERT_TRUE(
        run("dragtip @MainLayer//duster -0.3 0.3 @MainLayer//pen#1 @MainLayer//pen#2 @MainLayer//box_kai\n"
            "wait 0.5\n"
            "expect @EffectLayer/drop_view exists == false\n"))
        << output;
    const Vec2 centres[] = {{100, 300}, {300, 300}, {100, 500}};
    std::size_t next = 0;
    // Tips between targets are passed over; the search moves on only when a tip is within half a
    // point of the centre now awaited, so a wrong order stops short of 3. The tray works out these
    // tips with the same -0.3 and 0.3 that the script passes to dragtip.
    for (Vec2 tip : tray->tips)
        if (next < 3 && std::hypot(tip.x - centres[next].x, tip.y - centres[next].y) < 0.5f) ++next;
    EXPECT_EQ(next, 3u) << "the tip came to each target's centre, in order";
    EXPECT_EQ(tray->dropEnds, 1);
}
