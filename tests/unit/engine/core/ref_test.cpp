/*
 * Checks object lifetime under reference counting: what the autorelease pool frees when it drains,
 * what retain() and RefPtr keep alive, and when a WeakRef turns null.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"

using namespace engine;

namespace {
// Reports its own destruction through a flag owned by the test, which must outlive the object.
struct Probe : Node {
    static Probe* create(bool* dead) { return engine::create<Probe>(dead); }
    bool init(bool* dead) {
        dead_ = dead;
        return true;
    }
    ~Probe() override { *dead_ = true; }
    bool* dead_ = nullptr;
};
}  // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    bool deadA = false, deadB = false;
    Probe* a = Probe::create(&deadA);
    Probe* b = Probe::create(&deadB);
    // The pool holds one reference and this adds a second. The drain takes the pool's away, which
    // leaves the count of 1 checked below.
    b->retain();
    AutoreleasePool::instance().drain();
    EXPECT_TRUE(deadA);
    EXPECT_FALSE(deadB);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
    EXPECT_TRUE(deadB);
    (void)a;
}

TEST(Ref, RefPtrKeepsAliveAndWeakRefClears) {
    bool dead = false;
    WeakRef<Probe> weak;
    {
        RefPtr<Probe> strong(Probe::create(&dead));
        weak = strong.get();
        AutoreleasePool::instance().drain();
        // Stops the test here on failure, as the lines below would use a dead object.
        ASSERT_FALSE(dead);
        EXPECT_EQ(weak.get(), strong.get());
        WeakRef<Probe> copy = weak;  // copies share the same control block
        EXPECT_TRUE(copy);
    }
    EXPECT_TRUE(dead);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(weak);
}

TEST(Ref, WeakRefOutlivingManyObjectsDoesNotLeakOrDangle) {
    // LeakSanitizer catches a control block left behind; ASan catches one freed too early.
    std::vector<WeakRef<Node>> refs;
    for (int i = 0; i < 100; ++i)
        refs.emplace_back(Node::create());
    AutoreleasePool::instance().drain();
    for (auto& r : refs)
        EXPECT_EQ(r.get(), nullptr);
    refs.clear();
    // The opposite order: the weak reference goes first and the node is freed afterwards by the
    // final release().
    Node* kept = Node::create();
    kept->retain();
    { WeakRef<Node> w(kept); }
    AutoreleasePool::instance().drain();
    kept->release();
}
