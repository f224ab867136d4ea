/*
 * Plays timelines from scene files on live node trees and checks what the tracks have written at
 * chosen moments. A test loads the tree, adds it to the scene, runs the timeline on a node and
 * then moves the clock with seconds(), so 0.5 means 5 frames at 10 fps. A track finds its node by
 * a path of names below the node that runs the action, and an empty path is that node itself. The
 * second argument of loadTimeline chooses looping (true) or playing once (false).
 */
#include <gtest/gtest.h>

#include "SceneStage.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/ui/Sprite.h"

using namespace engine;
using Timelines = engine::testing::SceneStage;

namespace {
// A root with "a" → "b" and "c"; the timeline runs at 10 frames per second so 6 ticks make a frame.
constexpr const char* kTree = R"({"kind": "node", "children": [
    {"kind": "node", "name": "a", "children": [{"kind": "sprite", "name": "b", "picture": "one.png"}]},
    {"kind": "node", "name": "c"}]})";
}  // namespace

// An ease belongs to the key that starts a stretch: "in" on key 10 shapes frames 10 to 20, while
// frames 0 to 10 stay linear. The single value 3 in the scale track stands for both axes.
TEST_F(Timelines, TweensWithPerKeyEasesAndEndsOnTheLastKeyWhenPlayedOnce) {
    writeScene("t.csb", kTree, R"({"fps": 10, "duration": 20, "tracks": [
        {"target": "a", "property": "position", "keys": [
            {"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 50], "ease": "in"}, {"frame": 20, "value": [200, 50]}]},
        {"target": "a/b", "property": "rotation", "keys": [{"frame": 5, "value": 90}, {"frame": 15, "value": 180}]},
        {"target": "c", "property": "opacity", "keys": [{"frame": 0, "value": 0, "ease": "backout"}, {"frame": 20, "value": 255}]},
        {"target": "", "property": "scale", "keys": [{"frame": 0, "value": [1, 2]}, {"frame": 20, "value": 3}]}]})");
    Node* root = SceneReader::loadTree("t.csb");
    scene->addChild(root);
    Node* a = root->getChildByName("a");
    Node* b = a->getChildByName("b");
    TimelineAction* timeline = SceneReader::loadTimeline("t.csb", false);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->getDurationInFrames(), 20);
    EXPECT_FLOAT_EQ(timeline->getDuration(), 2.0);
    // Moves a away from its first key value, so the check below proves that starting the timeline
    // wrote (0, 0).
    a->setPosition(-5, -5);
    root->runAction(timeline);
    // Frame 0 shows at once; before its first key a track holds that key.
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(b->getRotation(), 90);
    EXPECT_FLOAT_EQ(root->getScaleY(), 2);

    seconds(0.5);  // frame 5: linear half-way to key 10
    EXPECT_NEAR(a->getPositionX(), 50, 0.01);
    EXPECT_NEAR(a->getPositionY(), 25, 0.01);
    seconds(0.5);  // frame 10 ... 15 is eased "in": a quarter of the way at half time
    seconds(0.5);
    // Half-way through the stretch from 100 to 200, with the time squared: 100 + 100 * 0.5 * 0.5 =
    // 125.
    EXPECT_NEAR(a->getPositionX(), 125, 0.01);
    EXPECT_NEAR(b->getRotation(), 180, 0.01);
    // At frame 15 a linear tween would give 255 * 0.75, about 191; a larger value shows the ease
    // at work.
    EXPECT_GT(root->getChildByName("c")->getOpacity(), 255 * 0.75);  // back-out runs ahead, clamped to 255

    // Now 2.1 s, past the 2 s duration: the last step must land exactly on the final keys.
    seconds(0.6);
    EXPECT_EQ(a->getPosition(), Vec2(200, 50));
    EXPECT_EQ(root->getChildByName("c")->getOpacity(), 255);
    EXPECT_FLOAT_EQ(root->getScaleX(), 3);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);  // done
}

// No duration is given, so it comes from the last key: 10 frames, or 1 s a round.
TEST_F(Timelines, LoopsFromFrameZero) {
    writeScene("loop.csb", kTree, R"({"fps": 10, "tracks": [
        {"target": "c", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [10, 0]}]}]})");
    Node* root = SceneReader::loadTree("loop.csb");
    scene->addChild(root);
    root->runAction(SceneReader::loadTimeline("loop.csb", true));
    Node* c = root->getChildByName("c");
    seconds(0.5);
    EXPECT_NEAR(c->getPositionX(), 5, 0.01);
    seconds(0.8);  // 1.3 s: round two, frame 3
    EXPECT_NEAR(c->getPositionX(), 3, 0.01);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    // Ten more rounds, 11.3 s in all: a looping timeline does not end by itself.
    seconds(10);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

// Visible and "step" tracks do not tween: a key is written once a round, when playback reaches it.
// Game code can therefore change the same property between keys without being overwritten on the
// next tick. The last key of a is 10 but a round lasts 30 frames, so (9, 9) holds until the loop.
TEST_F(Timelines, HeldValuesAreWrittenOnlyWhenTheirKeyIsReached) {
    writeScene("hold.csb", kTree, R"({"fps": 10, "duration": 30, "tracks": [
        {"target": "c", "property": "visible", "keys": [{"frame": 0, "value": true}, {"frame": 20, "value": false}]},
        {"target": "a", "property": "position", "keys": [{"frame": 0, "value": [1, 1], "ease": "step"}, {"frame": 10, "value": [9, 9]}]}]})");
    Node* root = SceneReader::loadTree("hold.csb");
    scene->addChild(root);
    root->runAction(SceneReader::loadTimeline("hold.csb", true));
    Node* a = root->getChildByName("a");
    Node* c = root->getChildByName("c");
    // The game hides "c" and moves "a"; the timeline leaves them until its next key for them.
    seconds(0.2);
    c->setVisible(false);
    a->setPosition(50, 50);
    seconds(0.3);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(a->getPosition(), Vec2(50, 50));
    seconds(0.6);  // frame 11: past a's key 10
    EXPECT_EQ(a->getPosition(), Vec2(9, 9));
    // Shown by hand, as c is still hidden from the earlier change and the hiding at key 20 could
    // not be seen otherwise.
    c->setVisible(true);
    seconds(1.0);  // frame 21: c's key 20 hides it
    EXPECT_FALSE(c->isVisible());
    seconds(1.0);  // frame 31 = frame 1 of round two: key 0 shows it again
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(a->getPosition(), Vec2(1, 1));
}

TEST_F(Timelines, PlaysOnAnotherTreeOfTheSameFileAndSkipsWhatIsMissing) {
    writeScene("two.csb", kTree, R"({"fps": 10, "tracks": [
        {"target": "c", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 10, "value": 100}]},
        {"target": "a/nothing", "property": "rotation", "keys": [{"frame": 0, "value": 5}]}]})");
    Node* first = SceneReader::loadTree("two.csb");
    Node* second = SceneReader::loadTree("two.csb");
    scene->addChild(first);
    scene->addChild(second);
    // Names are looked up under the node that runs the action, so first, which has the same names,
    // must not move.
    second->runAction(SceneReader::loadTimeline("two.csb", false));
    seconds(0.5);
    EXPECT_NEAR(second->getChildByName("c")->getRotation(), 50, 0.01);
    EXPECT_FLOAT_EQ(first->getChildByName("c")->getRotation(), 0);
    // This would be 5 if the failed lookup of a/nothing fell back to the parent.
    EXPECT_FLOAT_EQ(second->getChildByName("a")->getRotation(), 0);

    // Played on a tree with other names, it does nothing and still ends.
    Node* stranger = Node::create();
    scene->addChild(stranger);
    stranger->runAction(SceneReader::loadTimeline("two.csb", false));
    seconds(1.1);
    EXPECT_EQ(stranger->getNumberOfRunningActions(), 0u);
}

TEST_F(Timelines, ATargetRemovedWhilePlayingIsSkipped) {
    writeScene("gone.csb", kTree, R"({"fps": 10, "tracks": [
        {"target": "a/b", "property": "scale", "keys": [{"frame": 0, "value": 1}, {"frame": 10, "value": 2}]},
        {"target": "c", "property": "scale", "keys": [{"frame": 0, "value": 1}, {"frame": 10, "value": 2}]}]})");
    Node* root = SceneReader::loadTree("gone.csb");
    scene->addChild(root);
    root->runAction(SceneReader::loadTimeline("gone.csb", true));
    // Watches b without owning it. The timeline must not own its targets either, or b would
    // outlive its removed parent and the check below would fail.
    WeakRef<Node> b = root->getChildByName("a")->getChildByName("b");
    seconds(0.2);
    root->getChildByName("a")->removeFromParent();
    seconds(0.3);
    EXPECT_FALSE(b);  // destroyed while the timeline still plays
    // Frame 5 of 10, half-way from 1 to 2: the lost target does not stop the other track.
    EXPECT_NEAR(root->getChildByName("c")->getScale(), 1.5, 0.01);
}

TEST_F(Timelines, PictureKeysSwapTheSpriteTexture) {
    writePicture("one.png", 10, 10);
    writePicture("two.png", 20, 30);
    writeScene("pic.csb", kTree, R"({"fps": 10, "duration": 20, "tracks": [
        {"target": "a/b", "property": "picture", "keys": [{"frame": 0, "value": "one.png"}, {"frame": 10, "value": "two.png"},
                                                          {"frame": 15, "value": "missing.png"}]}]})");
    Node* root = SceneReader::loadTree("pic.csb");
    scene->addChild(root);
    auto* b = dynamic_cast<Sprite*>(root->getChildByName("a")->getChildByName("b"));
    ASSERT_TRUE(b && b->getTexture());
    root->runAction(SceneReader::loadTimeline("pic.csb", false));
    // Frame 9: pictures switch at their key with no blend, so one.png stays until frame 10.
    seconds(0.9);
    EXPECT_EQ(b->getTexture()->getName(), "one.png");
    seconds(0.2);
    EXPECT_EQ(b->getTexture()->getName(), "two.png");
    EXPECT_EQ(b->getContentSize(), Size(20, 30));
    seconds(0.6);  // a picture that cannot be had keeps the last one
    EXPECT_EQ(b->getTexture()->getName(), "two.png");
}

TEST_F(Timelines, APlayedOnceTimelineCanEndASequence) {
    writeScene("seq.csb", kTree, R"({"fps": 10, "tracks": [
        {"target": "c", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [30, 0]}]}]})");
    Node* root = SceneReader::loadTree("seq.csb");
    scene->addChild(root);
    bool finished = false;
    root->runAction(Sequence::create(
        {SceneReader::loadTimeline("seq.csb", false), CallFunc::create([&] { finished = true; })}));
    // The timeline lasts 1 s (last key 10 at 10 fps), so the sequence must reach the callback
    // between 0.9 s and 1.1 s, with c left exactly on its last key.
    seconds(0.9);
    EXPECT_FALSE(finished);
    seconds(0.2);
    EXPECT_TRUE(finished);
    EXPECT_EQ(root->getChildByName("c")->getPosition(), Vec2(30, 0));
}
