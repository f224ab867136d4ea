/*
 * Feeds JSON text straight to parseSceneDocument and checks either the tree of definitions it
 * returns or the error it reports, with no files or stage involved. Small helpers build the input:
 * one puts a root into a valid document header, one makes a chain of nodes of a given depth, and
 * one parses in the default mode. The later tests pass the read mode explicitly, to pin down where
 * strict reading refuses what lenient reading lets through and where the two agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneDocument.h"

using namespace engine;

namespace {

// The extra text lands right after the root value, so it must bring its own leading comma, as in
// `, "timeline": {}`. Nothing is checked or escaped, which lets the tests pass broken JSON through
// on purpose.
std::string wrap(const std::string& root, const std::string& extra = "") {
    return R"({"format": "quiltora-scene", "version": 1, "root": )" + root + extra + "}";
}

// Returns null when the document is refused. The error text is copied out on success as well, so a
// caller's string never keeps an older message.
std::shared_ptr<const SceneDocument> parse(const std::string& json, std::string* errorOut = nullptr) {
    std::string error;
    auto doc = parseSceneDocument(json, error);
    if (errorOut) *errorOut = error;
    return doc;
}

// Depth counts nodes with the leaf included: nested(3) opens two parents, adds the leaf and closes
// two. A depth of 1 gives the leaf alone.
std::string nested(int depth) {
    std::string json;
    for (int i = 0; i < depth - 1; ++i)
        json += R"({"kind": "node", "children": [)";
    json += R"({"kind": "node", "name": "leaf"})";
    // Each "]}" closes one children array and its node, so this count must match the opening
    // loop's.
    for (int i = 0; i < depth - 1; ++i)
        json += "]}";
    return json;
}

}  // namespace

TEST(SceneDocumentParse, ReadsEveryNodeProperty) {
    // The unknown someFutureMember, with an object as its value, has to be skipped for this parse
    // to succeed at all.
    auto doc = parse(wrap(R"({
        "kind": "node", "name": "root", "size": [680, 1024], "someFutureMember": {"x": [1, 2]},
        "children": [
          {"kind": "sprite", "name": "btn", "tag": 7, "position": [10.5, -3], "anchor": [0, 1],
           "size": [40, 20], "scale": [2, 0.5], "rotation": 45, "visible": false, "opacity": 128,
           "color": [1, 2, 3], "z": -2, "picture": "common/btn.png"},
          {"kind": "text", "text": "Hé 你好", "fontSize": 19, "textColor": [9, 8, 7], "area": [100, 0]},
          {"kind": "progress", "picture": "pro.png", "percent": 140, "scale": 3}
        ]})"));
    ASSERT_TRUE(doc);
    const SceneNodeDef& root = doc->root;
    EXPECT_EQ(root.name, "root");
    // The JSON gives the root no anchor, yet one is filled in as (0, 0). A child without one stays
    // unset, as the text node below shows.
    ASSERT_TRUE(root.anchor);
    EXPECT_EQ(*root.anchor, Vec2(0, 0));
    EXPECT_EQ(root.size, Size(680, 1024));
    // Stops the test here if children are missing, since the indexing below would read past the
    // end.
    ASSERT_EQ(root.children.size(), 3u);

    const SceneNodeDef& sprite = root.children[0];
    EXPECT_EQ(sprite.kind, SceneNodeKind::Sprite);
    EXPECT_EQ(sprite.tag, 7);
    EXPECT_EQ(sprite.position, Vec2(10.5f, -3));
    // The anchor is optional; comparing it with a plain Vec2 also fails when it is unset.
    EXPECT_EQ(sprite.anchor, Vec2(0, 1));
    EXPECT_EQ(sprite.size, Size(40, 20));
    EXPECT_EQ(sprite.scale, Vec2(2, 0.5f));
    EXPECT_FLOAT_EQ(sprite.rotation, 45);
    EXPECT_FALSE(sprite.visible);
    EXPECT_EQ(sprite.opacity, 128);
    EXPECT_EQ(sprite.color, (Color3B{1, 2, 3}));
    EXPECT_EQ(sprite.z, -2);
    EXPECT_EQ(sprite.picture, "common/btn.png");

    const SceneNodeDef& text = root.children[1];
    EXPECT_EQ(text.kind, SceneNodeKind::Text);
    EXPECT_EQ(text.text, "Hé 你好");
    EXPECT_FLOAT_EQ(text.fontSize, 19);
    EXPECT_EQ(text.textColor, (Color3B{9, 8, 7}));
    EXPECT_EQ(text.area, Size(100, 0));
    EXPECT_FALSE(text.anchor);  // left to the kind's default

    const SceneNodeDef& bar = root.children[2];
    EXPECT_EQ(bar.kind, SceneNodeKind::Progress);
    EXPECT_FLOAT_EQ(bar.percent, 100);  // clamped
    // A single number scales both axes, so 3 becomes (3, 3), while the sprite's pair [2, 0.5] sets
    // them separately.
    EXPECT_EQ(bar.scale, Vec2(3, 3));
    EXPECT_FALSE(doc->timeline);
}

// The (0, 0) filled in for a root is a default and must not overwrite an anchor the document
// gives.
TEST(SceneDocumentParse, RootAnchorKeptWhenSet) {
    auto doc = parse(wrap(R"({"kind": "node", "anchor": [0.5, 0.25]})"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root.anchor, Vec2(0.5f, 0.25f));
}

// Each case pairs a faulty document with text its error must contain, mostly the path to the
// member. Indices in paths count from 0, so a bad second child is root.children[1]. Some faults
// are of range rather than type: 1e39 is valid JSON and fits a double, but exceeds the largest
// float, about 3.4e38, so the scale is refused.
TEST(SceneDocumentParse, RefusesMalformedDocumentsWithTheMemberAtFault) {
    struct Case {
        std::string json, errorMentions;
    } cases[] = {
        {R"({"format": "quiltora-scene", "version": 1, "root": )", "bad JSON"},
        {"[1, 2]", "document"},
        {R"({"format": "other", "version": 1, "root": {"kind": "node"}})", "format"},
        {R"({"format": "quiltora-scene", "version": 2, "root": {"kind": "node"}})", "version"},
        {R"({"format": "quiltora-scene", "version": 1})", "root"},
        {wrap(R"({"name": "nokind"})"), "root.kind"},
        {wrap(R"({"kind": "button"})"), "root.kind"},
        {wrap(R"({"kind": "node", "position": "10,20"})"), "root.position"},
        {wrap(R"({"kind": "node", "position": [1, 2, 3]})"), "root.position"},
        {wrap(R"({"kind": "node", "tag": 1.5})"), "root.tag"},
        {wrap(R"({"kind": "node", "opacity": 300})"), "root.opacity"},
        {wrap(R"({"kind": "node", "color": [0, 0, -1]})"), "root.color"},
        {wrap(R"({"kind": "node", "size": [-1, 5]})"), "root.size"},
        {wrap(R"({"kind": "node", "visible": 1})"), "root.visible"},
        {wrap(R"({"kind": "node", "scale": [1e39, 1]})"), "root.scale"},
        {wrap(R"({"kind": "node", "children": {"kind": "node"}})"), "root.children"},
        {wrap(R"({"kind": "node", "children": [{"kind": "node"}, {"kind": "text", "fontSize": 0}]})"),
         "root.children[1].fontSize"},
        {wrap(R"({"kind": "node"})", R"(, "timeline": [])"), "timeline"},
        {wrap(R"({"kind": "node"})", R"(, "timeline": {"fps": 0})"), "timeline.fps"},
        {wrap(R"({"kind": "node"})",
              R"(, "timeline": {"tracks": [{"target": "a", "property": "rotation", "keys": []}]})"),
         "timeline.tracks[0].keys"},
        {wrap(
             R"({"kind": "node"})",
             R"(, "timeline": {"tracks": [{"target": "a", "property": "opacity", "keys": [{"frame": 0, "value": 256}]}]})"),
         "timeline.tracks[0].keys[0].value"},
        {wrap(
             R"({"kind": "node"})",
             R"(, "timeline": {"tracks": [{"target": "a", "property": "scale", "keys": [{"frame": -1, "value": 1}]}]})"),
         "timeline.tracks[0].keys[0].frame"},
        {wrap(
             R"({"kind": "node"})",
             R"(, "timeline": {"tracks": [{"target": "a", "property": "scale", "keys": [{"frame": 0, "value": 1, "ease": "bounce"}]}]})"),
         "timeline.tracks[0].keys[0].ease"},
        {wrap(R"({"kind": "node"})", R"(, "timeline": {"tracks": [{"property": "scale"}]})"),
         "timeline.tracks[0].target"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos)
            << "error \"" << error << "\" for " << c.json;
        // Guards against a multi-line message, for instance one passed on from a JSON parser.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// Tests both sides of the limit: a chain of exactly kMaxSceneDepth nodes loads, and one more is
// refused with an error that says so.
TEST(SceneDocumentParse, CapsNodeDepth) {
    EXPECT_TRUE(parse(wrap(nested(kMaxSceneDepth))));
    std::string error;
    EXPECT_FALSE(parse(wrap(nested(kMaxSceneDepth + 1)), &error));
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
}

TEST(SceneDocumentParse, HugeBracketNestingIsRefusedWithoutExhaustingTheStack) {
    // Deep enough to overflow a recursive parser's stack under the sanitizers.
    std::string deep(200000, '[');
    std::string error;
    // None of the 200000 brackets is closed and wrap adds a single brace, so the text is
    // malformed. The parser must report that rather than crash on the way down.
    EXPECT_FALSE(parse(wrap(R"({"kind": "node", "junk": )" + deep), &error));
    EXPECT_NE(error.find("bad JSON"), std::string::npos) << error;
    // Well-formed but absurdly nested JSON under an unknown member is still just ignored.
    std::string balanced = deep + std::string(200000, ']');
    // The added brace closes the node and wrap's closes the document. The scene is one node deep,
    // so the depth limit counts nodes, not JSON nesting.
    EXPECT_TRUE(parse(wrap(R"({"kind": "node", "junk": )" + balanced + "}")));
}

// Four tracks go in and three come out. The skew track is dropped for its unknown property before
// its keys matter, since a string there would otherwise be an error.
TEST(SceneDocumentParse, ReadsTimelinesSortingKeysAndSkippingUnknownProperties) {
    auto doc = parse(wrap(R"({"kind": "node"})", R"(, "timeline": {"fps": 30, "tracks": [
        {"target": "a/b", "property": "position",
         "keys": [{"frame": 20, "value": [5, 6]}, {"frame": 0, "value": [1, 2], "ease": "backout"}]},
        {"target": "", "property": "visible", "keys": [{"frame": 45, "value": false, "ease": "linear"}]},
        {"target": "c", "property": "skew", "keys": "whatever"},
        {"target": "/d//e/", "property": "picture", "keys": [{"frame": 3, "value": "x.png"}]}
    ]})"));
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->timeline);
    const TimelineDef& t = *doc->timeline;
    EXPECT_FLOAT_EQ(t.fps, 30);
    // The largest frame over all tracks counts, not that of the last track listed: they end at 20,
    // 45 and 3, which gives 45.
    EXPECT_EQ(t.duration, 45);  // the last key when no duration is given
    ASSERT_EQ(t.tracks.size(), 3u);
    EXPECT_EQ(t.tracks[0].target, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(t.tracks[0].keys.size(), 2u);
    // Frame 20 is written first but sorts to index 1. The ease moves with its key, so backout
    // stays on frame 0.
    EXPECT_EQ(t.tracks[0].keys[0].frame, 0);
    EXPECT_EQ(t.tracks[0].keys[0].ease, TimelineEase::BackOut);
    EXPECT_EQ(t.tracks[0].keys[1].value, Vec2(5, 6));
    // An empty target gives an empty path, which stands for the root itself.
    EXPECT_TRUE(t.tracks[1].target.empty());
    EXPECT_EQ(t.tracks[1].keys[0].ease, TimelineEase::Step);  // visible always steps
    // Empty parts between slashes are dropped, so "/d//e/" reads the same as "d/e". This is index
    // 2 because the skew track before it is gone.
    EXPECT_EQ(t.tracks[2].target, (std::vector<std::string>{"d", "e"}));
    EXPECT_EQ(t.tracks[2].keys[0].picture, "x.png");

    // A given duration stands even with no keys to reach it, and a missing fps falls back to 60.
    auto withDuration = parse(wrap(R"({"kind": "node"})", R"(, "timeline": {"duration": 90, "tracks": []})"));
    ASSERT_TRUE(withDuration);
    EXPECT_EQ(withDuration->timeline->duration, 90);
    EXPECT_FLOAT_EQ(withDuration->timeline->fps, 60);
}

// What the game reads past, a source may not hold: the same reader refuses it when reading strictly,
// naming the member. Every case is a document the game loads.
TEST(SceneDocumentParse, StrictReadingRefusesWhatTheGameIgnores) {
    // The child named dot gives the timeline cases a real node to target, so "dott" fails as a
    // path that leads nowhere. The root is a plain node, so a picture track aimed at "" finds a
    // node but of the wrong kind.
    const std::string sprite =
        R"({"kind": "node", "children": [{"kind": "sprite", "name": "dot", "picture": "d.png"}]})";
    auto timeline = [&](const std::string& tracks) {
        return wrap(sprite, R"(, "timeline": {"tracks": [)" + tracks + "]}");
    };
    struct Case {
        std::string json, strictError;
    } cases[] = {
        {wrap(R"({"kind": "node", "postion": [1, 2]})"), R"(root: unknown member "postion")"},
        {wrap(R"({"kind": "node", "picture": "d.png"})"), R"(root: unknown member "picture")"},
        {wrap(R"({"kind": "node", "children": [{"kind": "sprite", "picture": "d.png", "percent": 5}]})"),
         R"(root.children[0]: unknown member "percent")"},
        {wrap(R"({"kind": "node"})", R"(, "comment": "notes")"), R"(document: unknown member "comment")"},
        {wrap(R"({"kind": "node", "children": [{"kind": "sprite"}]})"),
         "root.children[0].picture: must name a file"},
        {wrap(R"({"kind": "node", "children": [{"kind": "progress", "picture": "p.png", "percent": 140}]})"),
         "root.children[0].percent: expected a number 0-100"},
        {wrap(sprite, R"(, "timeline": {"fps": 30})"), "timeline.tracks: expected an array"},
        {wrap(sprite, R"(, "timeline": {"tracks": [], "loop": true})"), R"(timeline: unknown member "loop")"},
        {timeline(R"({"target": "dot", "property": "skew", "keys": []})"), "timeline.tracks[0].property"},
        {timeline(R"({"target": "dott", "property": "scale", "keys": [{"frame": 0, "value": 1}]})"),
         R"(timeline.tracks[0].target: no node at "dott")"},
        {timeline(R"({"target": "", "property": "picture", "keys": [{"frame": 0, "value": "x.png"}]})"),
         "timeline.tracks[0].property: only sprites and bars take a picture track"},
        {timeline(R"({"target": "dot", "property": "picture", "keys": [{"frame": 0, "value": ""}]})"),
         "timeline.tracks[0].keys[0].value: must name a file"},
        {timeline(
             R"({"target": "dot", "property": "rotation", "keys": [{"frame": 9, "value": 1}, {"frame": 9, "value": 2}]})"),
         "timeline.tracks[0].keys[1].frame: key frames must increase"},
        {timeline(
             R"({"target": "dot", "property": "rotation", "keys": [{"frame": 0, "value": 1, "eas": "in"}]})"),
         R"(timeline.tracks[0].keys[0]: unknown member "eas")"},
        {timeline(
             R"({"target": "dot", "property": "rotation", "keys": [{"frame": 0, "value": 1}], "note": 1})"),
         R"(timeline.tracks[0]: unknown member "note")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // Loading leniently first proves the document is otherwise sound, so the refusal that
        // follows comes from strictness alone. Two keys both at frame 9, for example, load here
        // but fail next, because strict frames must rise from key to key.
        EXPECT_TRUE(parseSceneDocument(c.json, error, SceneReadMode::Lenient)) << error;
        EXPECT_FALSE(parseSceneDocument(c.json, error, SceneReadMode::Strict));
        EXPECT_NE(error.find(c.strictError), std::string::npos) << error;
    }
}

// Strict reading is looser in one respect: it accepts // comments and trailing commas, which the
// default mode refuses. The values read must still come out as usual.
TEST(SceneDocumentParse, StrictReadingTakesCommentedSourcesAndReadsThemAsTheGameDoes) {
    const std::string source = R"({
        // a note for the artist
        "format": "quiltora-scene", "version": 1,
        "root": {"kind": "node", "children": [
            {"kind": "progress", "name": "bar", "picture": "p.png", "percent": 40, "position": [3, 4]},
            {"kind": "text", "name": "t", "text": "Hi", "area": [50, 0]},  // trailing comma
        ]},
        "timeline": {"tracks": [{"target": "bar", "property": "picture", "keys": [{"frame": 2, "value": "q.png"}]}]}
    })";
    std::string error;
    auto strict = parseSceneDocument(source, error, SceneReadMode::Strict);
    ASSERT_TRUE(strict) << error;
    EXPECT_FALSE(parseSceneDocument(source, error)) << "the game reads plain JSON";
    // The trailing comma after the second child must not add an empty third one.
    ASSERT_EQ(strict->root.children.size(), 2u);
    EXPECT_FLOAT_EQ(strict->root.children[0].percent, 40);
    EXPECT_EQ(strict->root.children[0].position, Vec2(3, 4));
    EXPECT_EQ(strict->root.children[1].area, Size(50, 0));
    ASSERT_TRUE(strict->timeline);
    // No duration is written, so it comes from the single key at frame 2, as in lenient reading.
    EXPECT_EQ(strict->timeline->duration, 2);
}
