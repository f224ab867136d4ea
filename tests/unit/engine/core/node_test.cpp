/*
 * Exercises the node tree on a test stage: child order, entering and leaving the stage, clean-up,
 * transforms and cascading colour. Most tests build a small tree under the stage's scene, step
 * frames where time matters, and then read the nodes back. The last tests change the tree from
 * inside onExit() or collapse a parent to zero scale, where a stale pointer or a division by zero
 * would do harm.
 */
#include <gtest/gtest.h>

#include "Stage.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"

using namespace engine;
using engine::testing::Stage;

namespace {
// Records when it enters and leaves the stage. The log is a borrowed pointer and must outlive the
// node, since onExit() may write to it late in the test.
struct StageProbe : Node {
    static StageProbe* create(std::vector<std::string>* log, std::string id) {
        return engine::create<StageProbe>(log, std::move(id));
    }
    bool init(std::vector<std::string>* log, std::string id) {
        log_ = log;
        id_ = std::move(id);
        return true;
    }
    // Logs before the base call, which passes the event on to the children, so a parent's entry
    // comes before theirs.
    void onEnter() override {
        log_->push_back("enter " + id_);
        Node::onEnter();
    }
    // Logs after the base call, so the children have already left and the parent's exit comes
    // last.
    void onExit() override {
        Node::onExit();
        log_->push_back("exit " + id_);
    }
    std::vector<std::string>* log_;
    std::string id_;
};

// Rotation goes through floating-point trigonometry, so points are compared within a tolerance.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}
}  // namespace

using NodeTree = Stage;

TEST_F(NodeTree, ChildrenKeepInsertionOrderAndDrawByZThenInsertion) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    scene->addChild(a, 1, "a");
    scene->addChild(b, 0, "b");
    scene->addChild(c, 1, "c");
    scene->addChild(d, -1, "d");
    EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{a, b, c, d}));
    // By z this is d (-1), b (0), then a and c (both 1) in the order they were added. Sorting for
    // drawing must leave getChildren() in insertion order.
    EXPECT_EQ(scene->getChildrenInDrawOrder(), (std::vector<Node*>{d, b, a, c}));
    a->setLocalZOrder(5);
    EXPECT_EQ(scene->getChildrenInDrawOrder(), (std::vector<Node*>{d, b, c, a}));
    EXPECT_EQ(scene->getChildByName("c"), c);
    EXPECT_EQ(scene->getChildByName("zz"), nullptr);
    c->setTag(7);
    EXPECT_EQ(scene->getChildByTag(7), c);
}

TEST_F(NodeTree, EnterAndExitReachTheWholeSubtreeInOrder) {
    std::vector<std::string> log;
    auto* parent = StageProbe::create(&log, "p");
    // Added while the parent is still off stage, so the child's entry has to come through the
    // parent when the parent joins the scene.
    parent->addChild(StageProbe::create(&log, "c"));
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c", "exit c", "exit p"}));
}

TEST_F(NodeTree, RemovalWithCleanupStopsActionsSchedulesAndFreesTheNode) {
    WeakRef<Node> weak;
    int calls = 0;
    {
        Node* n = Node::create();
        weak = n;
        scene->addChild(n);
        // The action and the schedule below raise the same counter, so either one surviving the
        // removal would show.
        n->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++calls; })})));
        n->schedule([&](float) { ++calls; }, "tick");
        frames(2);
        n->removeFromParent();
    }
    int before = calls;
    // Twenty frames at 60 a second are a third of a second, long enough for the 0.1 s action to
    // fire again if it were still running.
    frames(20);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(director()->getTicker().size(), 0u);
}

TEST_F(NodeTree, RemovalWithoutCleanupKeepsActionsForLater) {
    // Holds the node through its time without a parent, when the scene's reference is gone.
    RefPtr<Node> n(Node::create());
    scene->addChild(n.get());
    n->runAction(MoveBy::create(1.0, {60, 0}));
    seconds(0.5);
    n->removeFromParent(false);
    seconds(1.0);  // off stage: the move is paused
    // The move covers 60 units in a second, so half a second gives 30. A frame is worth one unit,
    // and the tolerance allows half of that.
    EXPECT_NEAR(n->getPositionX(), 30, 0.5);
    scene->addChild(n.get());
    seconds(0.5);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

TEST_F(NodeTree, TransformsComposeRotationScaleAndAnchor) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);  // clockwise: local +x points down
    parent->setScale(2);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    parent->addChild(child);
    // The point (5, 10) is the child's anchor, which lies at (10, 0) in the parent. Scaling by 2
    // gives (20, 0), turning 90 degrees clockwise gives (0, -20), and the parent's position makes
    // it (100, 80).
    expectNear(child->convertToWorldSpace({5, 10}), {100, 80});
    expectNear(child->convertToNodeSpace({100, 80}), {5, 10});
    Rect box = child->getBoundingBox();
    // The box is in the parent's space: 10 wide and 20 high around (10, 0), so x runs from 5 to 15
    // and y from -10 to 10.
    EXPECT_NEAR(box.minX(), 5, 1e-3);
    EXPECT_NEAR(box.maxY(), 10, 1e-3);
    // A rotated child inside a non-uniformly scaled parent is skewed: its unit axes are no longer square.
    parent->setScale(1, 3);
    parent->setRotation(0);
    child->setRotation(45);
    Vec2 o = child->convertToWorldSpace({0, 0}), x = child->convertToWorldSpace({1, 0}),
         y = child->convertToWorldSpace({0, 1});
    Vec2 ex = x - o, ey = y - o;
    // The axes come out near (0.71, -2.12) and (0.71, 2.12), whose dot product is about -4. Square
    // axes would give 0.
    EXPECT_GT(std::abs(ex.x * ey.x + ex.y * ey.y), 0.5f);
}

TEST_F(NodeTree, OpacityAndColourCascade) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is 64.25, which becomes 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    EXPECT_EQ(child->getOpacity(), 128);  // hit tests read the node's own value
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
}

// The sibling leaves the list while removeAllChildren() is still working through it, so the loop
// may not rely on a position or child it noted before the exit call.
TEST_F(NodeTree, RemoveAllChildrenWhileAChildRemovesASiblingOnExit) {
    struct Greedy : Node {
        static Greedy* create() { return engine::create<Greedy>(); }
        void onExit() override {
            Node::onExit();
            if (sibling) sibling->removeFromParent();
        }
        Node* sibling = nullptr;
    };
    auto* g = Greedy::create();
    Node* other = Node::create();
    g->sibling = other;
    scene->addChild(g);
    scene->addChild(other);
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(other->isRunning());
}

TEST_F(NodeTree, NoPointLiesInsideACollapsedNode) {
    // A parent scaled to nothing (a pop-up about to grow in) shows none of its children, so no touch may
    // land on them: neither in the child's own space nor against its box in the parent's space.
    struct Case {
        const char* what;
        float sx, sy;
    };
    for (const Case& c : {Case{"both axes", 0, 0}, Case{"x axis", 0, 1}, Case{"y axis", 1, 0}}) {
        SCOPED_TRACE(c.what);
        // Clears away the nodes of the previous case.
        scene->removeAllChildren();
        Node* parent = Node::create();
        // With either factor at zero the transform has no inverse, so convertToNodeSpace() cannot
        // simply divide and has to yield a point that no box contains.
        parent->setScale(c.sx, c.sy);
        scene->addChild(parent);
        Node* child = Node::create();
        child->setContentSize({20, 20});
        child->setPosition(10, 10);
        parent->addChild(child);
        for (Vec2 touch : {Vec2(15, 15), Vec2(0, 0), Vec2(25, 12)}) {
            EXPECT_FALSE(Rect(0, 0, 20, 20).containsPoint(child->convertToNodeSpace(touch)));
            Vec2 inParent = parent->convertToNodeSpace(touch);
            EXPECT_FALSE(child->getBoundingBox().containsPoint(inParent));
            // Nor does a generous square around the finger reach it.
            EXPECT_FALSE(child->getBoundingBox().intersectsRect({inParent.x - 20, inParent.y - 20, 40, 40}));
        }
    }
}

TEST_F(NodeTree, AChildLeavingTheStageMayRemoveItsOwnParent) {
    // The child's exit code takes the parent off the scene, whose reference was the parent's last.
    struct ParentRemover : Node {
        static ParentRemover* create() { return engine::create<ParentRemover>(); }
        void onExit() override {
            Node::onExit();
            if (Node* parent = getParent()) parent->removeFromParent();
        }
    };
    // Both removal calls run the child's exit code from inside a method of the parent, so each has
    // to survive losing the parent's last outside reference.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "removeAllChildren" : "removeChild");
        WeakRef<Node> weakParent;
        {
            Node* parent = Node::create();
            weakParent = parent;
            auto* child = ParentRemover::create();
            parent->addChild(child);
            scene->addChild(parent);
            // Drops the pool's references, leaving the scene as the sole owner of the parent.
            // Without this the pool would keep the parent alive and the case would prove nothing.
            AutoreleasePool::instance().drain();
            if (all)
                parent->removeAllChildren();
            else
                parent->removeChild(child);
        }
        // Lets go of anything the removal handed to the pool, so the weak reference shows whether
        // the parent was really freed.
        AutoreleasePool::instance().drain();
        EXPECT_EQ(weakParent.get(), nullptr);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}
