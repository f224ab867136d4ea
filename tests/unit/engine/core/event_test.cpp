/*
 * Drives touches and one key press through the director's event dispatcher and checks which
 * listeners hear them and in what order. Listeners built by the fixture write to a shared log, and
 * most tests compare that log with an exact sequence. A touch is offered to listeners one after
 * another until one claims it, and the claimant then gets the rest of that touch. The later tests
 * remove or add nodes and listeners between and during touches, using listenerCount() to see what
 * is still registered.
 */
#include <gtest/gtest.h>

#include "Stage.h"
#include "engine/core/EventListener.h"

using namespace engine;

namespace {
class Touches : public engine::testing::Stage {
protected:
    EventDispatcher& events() { return director()->getEventDispatcher(); }

    // A swallowing listener that logs what it receives and claims when `claim` says so.
    TouchListener* listener(const std::string& id, bool claim = true) {
        // The callbacks take id and claim by value because they run long after this function has
        // returned. With claim false the listener logs "began" and nothing more, as the touch
        // passes on to the next listener.
        auto* l = TouchListener::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this, id, claim](Touch*, Event*) {
            log.push_back("began " + id);
            return claim;
        };
        l->onTouchMoved = [this, id](Touch*, Event*) { log.push_back("moved " + id); };
        l->onTouchEnded = [this, id](Touch*, Event*) { log.push_back("ended " + id); };
        l->onTouchCancelled = [this, id](Touch*, Event*) { log.push_back("cancelled " + id); };
        return l;
    }
    // Siblings with equal z stack in the order they were added, so of two plain addNode(scene)
    // calls the second node is in front.
    Node* addNode(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // One whole touch without a move: a claiming listener logs two entries for it, a refusing one
    // logs one.
    void tap(Vec2 at = {1, 1}) {
        events().touchBegan(0, at);
        events().touchEnded(0, at);
    }
    std::vector<std::string> log;
};
}  // namespace

TEST_F(Touches, OrderIsNegativeFixedThenFrontMostThenPositiveFixed) {
    Node* back = addNode(scene);
    Node* front = addNode(scene);
    Node* frontChild = addNode(back, 5);  // above its parent, but under `front`
    // All six listeners refuse, so the touch travels through the whole order. They are registered
    // out of order to show that priority decides: -5 and -1 come first, then the scene from front
    // to back, then +1.
    events().addListenerWithFixedPriority(listener("fixed+1", false), 1);
    events().addListenerWithSceneGraphPriority(listener("back", false), back);
    events().addListenerWithSceneGraphPriority(listener("front", false), front);
    events().addListenerWithSceneGraphPriority(listener("backChild", false), frontChild);
    events().addListenerWithFixedPriority(listener("fixed-1", false), -1);
    events().addListenerWithFixedPriority(listener("fixed-5", false), -5);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"began fixed-5", "began fixed-1", "began front",
                                             "began backChild", "began back", "began fixed+1"}));
}

// The order is kept between taps, so every change that moves a listener must be seen by the next tap.
TEST_F(Touches, OrderFollowsEveryChangeBetweenTaps) {
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    events().addListenerWithSceneGraphPriority(listener("a", false), a);
    events().addListenerWithSceneGraphPriority(listener("b", false), b);
    // Shares node b with the listener before it, so their relative order can come only from
    // registration: b stays ahead of b2 throughout.
    events().addListenerWithSceneGraphPriority(listener("b2", false), b);
    auto* fixed = listener("fixed", false);
    events().addListenerWithFixedPriority(fixed, 1);
    // Clears the log before tapping and returns a copy, so each check sees one tap alone.
    auto order = [&] {
        log.clear();
        tap();
        return log;
    };
    using Log = std::vector<std::string>;
    EXPECT_EQ(order(), (Log{"began b", "began b2", "began a", "began fixed"}));
    // Until now b won as the later sibling at equal z; 1 against 0 puts a in front.
    a->setLocalZOrder(1);
    EXPECT_EQ(order(), (Log{"began a", "began b", "began b2", "began fixed"}));
    Node* c = addNode(scene, 2);
    events().addListenerWithSceneGraphPriority(listener("c", false), c);
    EXPECT_EQ(order(), (Log{"began c", "began a", "began b", "began b2", "began fixed"}));
    // Taking c off the scene drops the scene's reference, so this one keeps the node alive until b
    // adopts it. Passing false skips the clean-up, which would also remove c's listener.
    RefPtr<Node> keepC(c);
    c->removeFromParent(false);
    b->addChild(c, -1);  // under b: behind b's own listeners, still in front of nothing else
    EXPECT_EQ(order(), (Log{"began a", "began b", "began b2", "began c", "began fixed"}));
    // Changing the sign moves the listener from behind the whole scene graph to ahead of it.
    events().setPriority(fixed, -1);
    EXPECT_EQ(order(), (Log{"began fixed", "began a", "began b", "began b2", "began c"}));
    // Removal with the default clean-up takes a's listener along: of the five registered, fixed,
    // b, b2 and c remain.
    a->removeFromParent();
    EXPECT_EQ(order(), (Log{"began fixed", "began b", "began b2", "began c"}));
    EXPECT_EQ(events().listenerCount(), 4u);
}

// Both listeners would claim, but the front one is asked first and swallows the touch, so the back
// one never hears even its beginning.
TEST_F(Touches, ClaimedTouchGoesOnlyToItsClaimantAndSwallows) {
    Node* back = addNode(scene);
    Node* front = addNode(scene);
    events().addListenerWithSceneGraphPriority(listener("back"), back);
    events().addListenerWithSceneGraphPriority(listener("front"), front);
    events().touchBegan(0, {1, 1});
    events().touchMoved(0, {2, 2});
    events().touchCancelled(0, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"began front", "moved front", "cancelled front"}));
}

TEST_F(Touches, TouchLocationsAreTracked) {
    Node* n = addNode(scene);
    Vec2 start, previous, now;
    auto* l = listener("n");
    // Replaces the logging callback and overwrites the three values on each move, so the checks
    // see the second move: start is still (10, 10), while previous is the first move's (20, 15).
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    events().addListenerWithSceneGraphPriority(l, n);
    events().touchBegan(0, {10, 10});
    events().touchMoved(0, {20, 15});
    events().touchMoved(0, {30, 25});
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(previous, Vec2(20, 15));
    EXPECT_EQ(now, Vec2(30, 25));
}

TEST_F(Touches, OffStageListenersAreSkippedAndCleanupRemovesThem) {
    // The reference keeps the node alive whenever it has no parent. It also means that the final
    // count of zero comes from the clean-up and not from the node's destruction.
    RefPtr<Node> n(Node::create());
    events().addListenerWithSceneGraphPriority(listener("n"), n.get());
    tap();
    EXPECT_TRUE(log.empty());
    scene->addChild(n.get());
    tap();
    EXPECT_EQ(log.size(), 2u);
    n->removeFromParent();  // with clean-up
    EXPECT_EQ(events().listenerCount(), 0u);
}

TEST_F(Touches, OwnedFixedListenerDiesWithItsOwner) {
    {
        Node* owner = addNode(scene);
        // The third argument ties a fixed-priority listener, which has no place in the scene
        // graph, to the lifetime of a node.
        events().addListenerWithFixedPriority(listener("owned"), -3, owner);
        owner->removeFromParent();
    }
    director()->stepFrame(1.0 / 60);  // the owner is freed with the pool
    tap();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events().listenerCount(), 0u);
}

TEST_F(Touches, RemovingListenersDuringDispatchIsSafe) {
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    // Refuses the touch, so dispatch goes on after the callback and has to step over a's listener,
    // which was in line for the same touch but is gone by then.
    auto* first = listener("b", false);
    // The front-most listener removes the one behind it, and its own node, while the touch is dispatched.
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("began b");
        a->removeFromParent();
        b->removeFromParent();
        return false;
    };
    events().addListenerWithSceneGraphPriority(first, b);
    events().addListenerWithSceneGraphPriority(listener("a"), a);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"began b"}));
}

TEST_F(Touches, ListenerAddedDuringDispatchJoinsFromTheNextTouch) {
    Node* n = addNode(scene);
    auto* adder = listener("adder", false);
    adder->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("began adder");
        // The count is 1 in the first tap alone, so "late" is added once. It misses that first
        // touch entirely, then claims the second and logs both its beginning and its end.
        if (events().listenerCount() == 1) events().addListenerWithFixedPriority(listener("late"), 10);
        return false;
    };
    events().addListenerWithSceneGraphPriority(adder, n);
    tap();
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"began adder", "began adder", "began late", "ended late"}));
}

TEST_F(Touches, RemovedClaimantGetsNoMoreOfItsTouch) {
    Node* n = addNode(scene);
    auto* l = listener("n");
    events().addListenerWithSceneGraphPriority(l, n);
    events().touchBegan(0, {1, 1});
    // The touch is already claimed here, so the dispatcher has to forget the claim as well as the
    // registration, or the move and the end would still be delivered.
    events().removeListener(l);
    events().touchMoved(0, {2, 2});
    events().touchEnded(0, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"began n"}));
}

TEST_F(Touches, KeyReleaseReachesKeyboardListeners) {
    Node* n = addNode(scene);
    auto* keys = KeyboardListener::create();
    std::vector<int> released;
    keys->onKeyReleased = [&](int code, Event*) { released.push_back(code); };
    events().addListenerWithSceneGraphPriority(keys, n);
    events().keyPressed(kKeyBack);
    events().keyReleased(kKeyBack);
    // The literal pins the number behind kKeyBack, so renumbering the constant fails here.
    EXPECT_EQ(released, std::vector<int>{6});
}
