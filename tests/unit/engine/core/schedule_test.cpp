/*
 * Checks timed callbacks on nodes and work posted to the main thread from another one. Time moves
 * only when a test steps frames, at 60 to the second, so call counts are exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "Stage.h"
#include "engine/core/MainThread.h"

using namespace engine;
using Schedules = engine::testing::Stage;

TEST_F(Schedules, IntervalsTimesAndDelay) {
    Node* n = Node::create();
    scene->addChild(n);
    int every = 0, tenth = 0, thrice = 0, once = 0;
    n->schedule([&](float) { ++every; }, "every");
    n->schedule(
        [&](float dt) {
            ++tenth;
            // An interval callback is given its interval, not the length of the frame it ran in.
            EXPECT_FLOAT_EQ(dt, 0.1f);
        },
        "tenth", 0.1f);
    // The last argument is the total number of calls; after the third the key is free again.
    n->schedule([&](float) { ++thrice; }, "thrice", 0.05f, 3);
    n->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    seconds(1.0);
    EXPECT_EQ(every, 60);
    EXPECT_EQ(tenth, 10);
    EXPECT_EQ(thrice, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(n->isScheduled("thrice"));
    EXPECT_TRUE(n->isScheduled("tenth"));
}

TEST_F(Schedules, SameKeyReplacesAndSelfUnscheduleIsSafe) {
    Node* n = Node::create();
    scene->addChild(n);
    int first = 0, second = 0, self = 0;
    n->schedule([&](float) { ++first; }, "k");
    // Takes over the key before any frame has run, so the first callback is never called.
    n->schedule([&](float) { ++second; }, "k");
    n->schedule(
        [&](float) {
            // The callback removes itself while it is running; the three frames left must not call
            // it.
            if (++self == 2) n->unschedule("self");
        },
        "self");
    frames(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 5);
    EXPECT_EQ(self, 2);
}

TEST_F(Schedules, PausedOffStageAndNotAdvancedWhileDirectorPaused) {
    RefPtr<Node> n(Node::create());
    int count = 0;
    n->schedule([&](float) { ++count; }, "k");
    frames(3);
    EXPECT_EQ(count, 0);  // not on stage yet
    scene->addChild(n.get());
    frames(3);
    director()->pause();
    frames(3);
    director()->resume();
    // Of nine frames, the three spent on stage and unpaused count.
    EXPECT_EQ(count, 3);
}

TEST_F(Schedules, WorkPostedFromAnotherThreadRunsInTheNextFrameInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThread::instance().post([&order, i] { order.push_back(i); });
    });
    // Joining first means all 100 posts are done, and the vector is no longer shared when it is
    // read.
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs on the poster's thread
    frames(1);
    ASSERT_EQ(order.size(), 100u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}
