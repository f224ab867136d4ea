// The paged tray: the first layout, the dots, the swipe rule, and a drag started after the tray has
// followed the finger.
#include <gtest/gtest.h>

#include <string>

#include "ToolkitFixture.h"
#include "engine/ui/Sprite.h"

using namespace engine;
using namespace game::testing;

namespace {
// A pager that counts its page changes.
class CountingPager : public Pager {
public:
    static CountingPager* create(const std::string& document) {
        return engine::create<CountingPager>(document);
    }
    // Overrides the page handler with a bare count, so a test can tell one page change from none
    // or several.
    void onDecodePage() override { ++decoded; }
    int decoded = 0;
};

// A window 1120 points wide, so that a seventh of it is a whole 160 points.
class Pages : public ToolkitFixture {
protected:
    bool launch() override {
        director()->setWinSize({1120, 1920});
        return true;
    }
    // The page count has to be set before onInitPage, which starts its scroll from the last page.
    // That scroll takes 1.2 s, so after 1.3 s the tray rests on page 1 when the test body begins.
    void SetUp() override {
        ToolkitFixture::SetUp();
        pager = show<CountingPager>("pages.csb");
        pager->setMaxPage(3);
        pager->onInitPage(false);
        seconds(1.3);
    }
    Node* container() const { return pager->getToolNode(); }
    // Shows `page` and lets the tray settle there.
    void turnTo(int page) {
        pager->setCurrentPage(page);
        pager->onInitPage(true);
        seconds(0.25);
        // Cleared last, so that a test counts only the page changes it causes itself.
        pager->decoded = 0;
    }
    // A finger slide in ten moves.
    void swipe(Vec2 from, Vec2 by) {
        down(from);
        for (int i = 1; i <= 10; ++i)
            move(from + by * (i / 10.0f));
        up(from + by);
    }
    static constexpr Vec2 kOnBg{560, 270};

    CountingPager* pager = nullptr;
};
}  // namespace

TEST_F(Pages, TheFirstLayoutScrollsInFromTheLastPageAndDrawsTheDots) {
    // Again from the start, watched as it runs.
    pager->onInitPage(false);
    // Page n rests at (1 - n) × 680, which is -1360 for the last of three pages. Half of the 1.2 s
    // brings the tray half way, to about -680.
    EXPECT_FLOAT_EQ(container()->getPositionX(), -1360);
    seconds(0.6);
    EXPECT_NEAR(container()->getPositionX(), -680, 12);
    seconds(0.6);
    EXPECT_FLOAT_EQ(container()->getPositionX(), 0);
    EXPECT_EQ(pager->decoded, 0) << "still page 1";

    Node* dots = nullptr;
    // The row of dots is recognised by its shape: a child with exactly three children, the first
    // of them a sprite.
    for (Node* child : pager->getUINode()->getChildren())
        if (child->getChildrenCount() == 3 && dynamic_cast<Sprite*>(child->getChildren()[0])) dots = child;
    ASSERT_NE(dots, nullptr);
    const float xs[] = {295, 325, 355};
    for (int i = 0; i < 3; ++i) {
        auto* dot = static_cast<Sprite*>(dots->getChildren()[i]);
        EXPECT_FLOAT_EQ(dot->getPositionX(), xs[i]) << i;
        EXPECT_FLOAT_EQ(dot->getPositionY(), 15) << i;
        EXPECT_EQ(dot->getTexture()->getName().ends_with(i == 0 ? "page_c.png" : "page_n.png"), true) << i;
    }
    turnTo(2);
    EXPECT_EQ(dots->getChildrenCount(), 3u) << "redrawn, not added to";
    EXPECT_TRUE(
        static_cast<Sprite*>(dots->getChildren()[1])->getTexture()->getName().ends_with("page_c.png"));
}

// The limit is 1120 / 7 = 160 points, so 160 stays and 161 turns. A swipe to the right leads to
// the previous page and one to the left to the next, and even 1000 points turn a single page. On
// pages 1 and 3 an outward swipe returns to the same page.
TEST_F(Pages, ASwipeLongerThanASeventhOfTheWindowTurnsExactlyOnePageWithinTheTray) {
    struct Case {
        int from;
        float by;
        int to;
    };
    for (const Case& c : {Case{2, 160, 2}, Case{2, 161, 1}, Case{2, -160, 2}, Case{2, -161, 3},
                          Case{2, 1000, 1}, Case{2, -1000, 3}, Case{1, 500, 1}, Case{3, -500, 3}}) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.by));
        turnTo(c.from);
        down(kOnBg);
        move(kOnBg + Vec2(c.by / 2, 0));
        // Page 2 rests at -680, so half of a 160 swipe puts the tray at 80 - 680 = -600. It
        // follows past its edge as well: on page 1 half of 500 gives 250.
        EXPECT_FLOAT_EQ(container()->getPositionX(), c.by / 2 - (c.from - 1) * 680) << "the tray follows";
        move(kOnBg + Vec2(c.by, 0));
        up(kOnBg + Vec2(c.by, 0));
        EXPECT_EQ(pager->getCurrentPage(), c.to);
        EXPECT_EQ(pager->decoded, c.from == c.to ? 0 : 1);
        EXPECT_EQ(pager->getLastPage(), c.to);
        seconds(0.25);
        EXPECT_FLOAT_EQ(container()->getPositionX(), (1 - c.to) * 680.0f);
    }
}

TEST_F(Pages, ASlideThatStartsOnAToolPagesTheTrayAndAShortTouchIsStillATap) {
    turnTo(2);
    Node* brush = pager->tool("tool2", "brush");
    // A slide of 300 exceeds the limit of 160, so the touch turns the page and the tool under it
    // gets neither a click nor a drop offer.
    swipe(world(brush), {-300, 0});
    EXPECT_EQ(pager->getCurrentPage(), 3);
    EXPECT_TRUE(pager->clicks.empty());
    EXPECT_TRUE(pager->dropOffers.empty());

    turnTo(2);
    tap(world(brush));
    ASSERT_EQ(pager->clicks.size(), 1u);
    EXPECT_EQ(pager->clicks[0], brush);
    EXPECT_EQ(pager->getCurrentPage(), 2);
}

TEST_F(Pages, ADragAfterTheTrayFollowedTheFingerSlidesTheTrayBackWhileTheCopyFollows) {
    turnTo(2);
    pager->takeDrags = true;
    Node* brush = pager->tool("tool2", "brush");
    Vec2 at = world(brush);
    down(at);
    EXPECT_TRUE(pager->dropOffers.empty()) << "a pull tray: no drag on touch-began";
    // 100 points sideways stay below the page limit and only shift the tray, to 100 - 680 = -580.
    at += Vec2(100, 0);
    move(at);
    EXPECT_FLOAT_EQ(container()->getPositionX(), 100 - 680);

    // One point past 60 scaled points upwards starts the drag, although the tray has already moved
    // with this finger.
    at += Vec2(0, scaled(60) + 1);
    move(at);
    ASSERT_EQ(pager->dropOffers.size(), 1u);
    ASSERT_NE(dropView(), nullptr);
    for (int i = 1; i <= 5; ++i) {
        at += Vec2(-20, 15);
        move(at);
        EXPECT_EQ(dropView()->getPosition(), at) << i;
    }
    // Six frames after the pull (0.1 s), half way back; twelve (0.2 s), on page 2.
    EXPECT_NEAR(container()->getPositionX(), -630, 2);
    // The tray returns from -580 to -680 in 0.2 s, which gives the midpoint of -630 above and the
    // resting place below.
    seconds(0.1);
    EXPECT_FLOAT_EQ(container()->getPositionX(), -680);
    up(at);
    seconds(0.5);
    EXPECT_EQ(dropViews(), 0);
    EXPECT_EQ(pager->getCurrentPage(), 2);
    EXPECT_FLOAT_EQ(container()->getPositionX(), -680);
}
