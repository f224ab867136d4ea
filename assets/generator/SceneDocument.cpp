/*
 * Turns a parsed JSON scene into a SceneNode tree and a Timeline, and stops at the first value
 * that breaks a rule. parseScene checks the format and version, reads the root with readNode,
 * which calls itself for children, and then reads the timeline. The root has to be complete by
 * then, because readTimeline looks up each track's target in it. The readers wrap their JSON value
 * in a JsonObject whose `where` path grows with the depth, and call rejectUnknown after the last
 * member has been read. The lookup and the picture list at the end work on the finished tree.
 */
#include "assets/generator/SceneDocument.h"

#include <set>

#include "assets/generator/Json.h"

namespace assetgen {

namespace {

const std::set<std::string> kKinds{"node", "sprite", "text", "progress"};
// A property added here needs its own branch in readKey, whose last branch takes whatever is left
// as a picture name.
const std::set<std::string> kProperties{"position", "scale", "rotation", "opacity", "visible", "picture"};
const std::set<std::string> kEases{"linear", "in", "out", "inout", "backin", "backout", "step"};

// An absent colour gives the fallback; the callers here pass {}, which is white (255, 255, 255).
Rgb readColor(JsonObject& object, const char* key, Rgb fallback) {
    const auto* v = object.get(key);
    if (!v) return fallback;
    auto channel = [](const rapidjson::Value& c) {
        return c.IsInt() && c.GetInt() >= 0 && c.GetInt() <= 255;
    };
    // The array and size tests come first, so the three elements are indexed only once they are
    // known to exist. IsInt also refuses a number written as 255.0.
    if (!v->IsArray() || v->Size() != 3 || !channel((*v)[0]) || !channel((*v)[1]) || !channel((*v)[2]))
        object.fail(std::string("\"") + key + "\" must be [r, g, b] with integers 0-255");
    return {(*v)[0].GetInt(), (*v)[1].GetInt(), (*v)[2].GetInt()};
}

Point readPoint(JsonObject& object, const char* key, Point fallback) {
    auto p = object.pair(key, {fallback.x, fallback.y});
    return {p.first, p.second};
}

// `where` is the path used in messages, such as "<source>: root/children[2]". `isRoot` affects
// nothing but the default anchor.
SceneNode readNode(const rapidjson::Value& value, const std::string& where, bool isRoot) {
    JsonObject object(value, where);
    SceneNode node;
    node.kind = object.string("kind");
    if (!kKinds.count(node.kind)) object.fail("unknown kind \"" + node.kind + "\"");
    bool pictured = node.kind == "sprite" || node.kind == "progress";
    node.name = object.string("name", "");
    node.tag = object.integer("tag", -1);
    node.position = readPoint(object, "position", {});
    // A root of any kind, and any plain node, defaults to its lower left corner; sprites, texts
    // and progress nodes below the root default to their centre.
    Point defaultAnchor = (isRoot || node.kind == "node") ? Point{0, 0} : Point{0.5, 0.5};
    node.anchor = readPoint(object, "anchor", defaultAnchor);
    // Tells an absent size from an explicit [0, 0], which leave the same numbers in `size`.
    node.hasSize = object.has("size");
    node.size = readPoint(object, "size", {});
    // A single number scales both axes: 2 is stored as {2, 2}. When absent, the struct's {1, 1}
    // stays.
    if (const auto* s = object.get("scale")) {
        if (s->IsNumber())
            node.scale = {s->GetDouble(), s->GetDouble()};
        else if (isNumberPair(*s))
            node.scale = {(*s)[0].GetDouble(), (*s)[1].GetDouble()};
        else
            object.fail("\"scale\" must be a number or [sx, sy]");
    }
    node.rotation = object.number("rotation", 0);
    node.visible = object.boolean("visible", true);
    node.opacity = object.integer("opacity", 255);
    if (node.opacity < 0 || node.opacity > 255) object.fail("\"opacity\" must be 0-255");
    node.color = readColor(object, "color", {});
    node.z = object.integer("z", 0);
    // Members of one kind are read just for that kind, so other nodes keep the struct's defaults.
    // An empty picture is how collectPictures knows that a node has none.
    if (pictured) {
        node.picture = object.string("picture");
        if (node.picture.empty()) object.fail("\"picture\" must name a file");
    }
    if (node.kind == "progress") {
        node.percent = object.number("percent", 100);
        if (node.percent < 0 || node.percent > 100) object.fail("\"percent\" must be 0-100");
    }
    if (node.kind == "text") {
        node.text = object.string("text", "");
        node.fontSize = object.number("fontSize", 24);
        if (node.fontSize <= 0) object.fail("\"fontSize\" must be positive");
        node.textColor = readColor(object, "textColor", {});
        // As with hasSize, this records that an area was given, whatever its numbers.
        node.hasArea = object.has("area");
        node.area = readPoint(object, "area", {});
    }
    if (const auto* children = object.get("children")) {
        if (!children->IsArray()) object.fail("\"children\" must be an array");
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i)
            node.children.push_back(
                readNode((*children)[i], where + "/children[" + std::to_string(i) + "]", false));
    }
    // Has to follow the last read, as the members that are allowed depend on the kind.
    object.rejectUnknown();
    return node;
}

// The property decides the shape of "value", and one of numbers, flag and picture is filled to
// match. The property must already have been checked against kProperties.
TimelineKey readKey(const rapidjson::Value& value, const std::string& where, const std::string& property) {
    JsonObject object(value, where);
    TimelineKey key;
    // The default of -1 lets a missing frame fail the same check as a negative one.
    key.frame = object.integer("frame", -1);
    if (key.frame < 0) object.fail("\"frame\" must be an integer >= 0");
    const auto& v = object.require("value");
    if (property == "position") {
        if (!isNumberPair(v)) object.fail("a position value is [x, y]");
        key.numbers = {v[0].GetDouble(), v[1].GetDouble()};
    } else if (property == "scale") {
        // A uniform scale is stored as a pair too: 1.5 becomes {1.5, 1.5}, so a scale key holds
        // two numbers in either form.
        if (v.IsNumber())
            key.numbers = {v.GetDouble(), v.GetDouble()};
        else if (isNumberPair(v))
            key.numbers = {v[0].GetDouble(), v[1].GetDouble()};
        else
            object.fail("a scale value is a number or [sx, sy]");
    } else if (property == "rotation" || property == "opacity") {
        if (!v.IsNumber()) object.fail("a " + property + " value is a number");
        key.numbers = {v.GetDouble()};
        // Fractions such as 127.5 pass here, while a node's own opacity is read as an integer.
        if (property == "opacity" && (key.numbers[0] < 0 || key.numbers[0] > 255))
            object.fail("an opacity value is 0-255");
    } else if (property == "visible") {
        if (!v.IsBool()) object.fail("a visible value is true or false");
        key.flag = v.GetBool();
    } else {
        if (!v.IsString() || v.GetStringLength() == 0) object.fail("a picture value names a file");
        key.picture = v.GetString();
    }
    key.ease = object.string("ease", "linear");
    if (!kEases.count(key.ease)) object.fail("unknown ease \"" + key.ease + "\"");
    object.rejectUnknown();
    return key;
}

// `root` must be the finished tree, since targets are resolved in it by name. A document without a
// timeline does not get here and keeps `present` false.
Timeline readTimeline(const rapidjson::Value& value, const std::string& where, const SceneNode& root) {
    JsonObject object(value, where);
    Timeline timeline;
    timeline.present = true;
    timeline.fps = object.number("fps", 60);
    if (timeline.fps <= 0) object.fail("\"fps\" must be positive");
    const auto& tracks = object.require("tracks");
    if (!tracks.IsArray()) object.fail("\"tracks\" must be an array");
    int lastFrame = 0;
    for (rapidjson::SizeType i = 0; i < tracks.Size(); ++i) {
        std::string at = where + "/tracks[" + std::to_string(i) + "]";
        JsonObject trackObject(tracks[i], at);
        TimelineTrack track;
        track.target = trackObject.string("target");
        track.property = trackObject.string("property");
        if (!kProperties.count(track.property))
            trackObject.fail("unknown property \"" + track.property + "\"");
        // The game skips a track whose target is missing; in our own sources that is a mistake.
        const SceneNode* target = findByPath(root, track.target);
        // The next check dereferences target, so this relies on fail throwing rather than
        // returning.
        if (!target) trackObject.fail("no node at \"" + track.target + "\"");
        // Progress nodes have a picture as well, but a track may not change it.
        if (track.property == "picture" && target->kind != "sprite")
            trackObject.fail("only sprites take a picture track");
        const auto& keys = trackObject.require("keys");
        if (!keys.IsArray() || keys.Empty()) trackObject.fail("\"keys\" must be a non-empty array");
        // Frames must rise strictly, so a duplicate is refused too: 0, 10, 10 fails at the third
        // key.
        for (rapidjson::SizeType k = 0; k < keys.Size(); ++k) {
            track.keys.push_back(readKey(keys[k], at + "/keys[" + std::to_string(k) + "]", track.property));
            if (k > 0 && track.keys[k].frame <= track.keys[k - 1].frame)
                trackObject.fail("key frames must increase");
        }
        // The last key has the track's highest frame, because the frames rise and the array is not
        // empty.
        lastFrame = std::max(lastFrame, track.keys.back().frame);
        trackObject.rejectUnknown();
        timeline.tracks.push_back(std::move(track));
    }
    // Without a duration the timeline ends at the latest key of all tracks: tracks ending at 30
    // and 45 give 45, and no tracks give 0. A stated duration may be shorter than the last key.
    timeline.duration = object.integer("duration", lastFrame);
    if (timeline.duration < 0) object.fail("\"duration\" must be >= 0");
    object.rejectUnknown();
    return timeline;
}

// One body for const and mutable trees: NodeT is deduced as either, and the result is const when
// `from` is.
template <typename NodeT>
NodeT* findIn(NodeT& from, const std::string& path) {
    NodeT* node = &from;
    std::size_t start = 0;
    // For "a/b" the first pass takes "a" and sets start to 2, the second takes "b" and sets start
    // to 3, the path's size, which ends the loop. An empty path skips the loop and gives `from`; a
    // trailing slash changes nothing; an empty part, as in "a//b", looks for a child with an empty
    // name.
    while (node && start < path.size()) {
        std::size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        NodeT* next = nullptr;
        for (auto& child : node->children)
            if (child.name == name) {
                // The first child of that name wins and there is no going back: if a second "a"
                // holds the "b", "a/b" is not found.
                next = &child;
                break;
            }
        node = next;
        start = end == std::string::npos ? path.size() : end + 1;
    }
    return node;
}

// Parents come before their children, and a picture used twice is listed twice.
void collectPictures(const SceneNode& node, std::vector<std::string>& out) {
    if (!node.picture.empty()) out.push_back(node.picture);
    for (const auto& child : node.children)
        collectPictures(child, out);
}

}  // namespace

SceneDocument parseScene(const rapidjson::Value& document, const std::string& source) {
    JsonObject top(document, source);
    // The defaults "" and 0 make a missing format or version fail like a wrong one.
    if (top.string("format", "") != "quiltora-scene") top.fail("\"format\" must be \"quiltora-scene\"");
    if (top.integer("version", 0) != 1) top.fail("\"version\" must be 1");
    SceneDocument scene;
    scene.root = readNode(top.require("root"), source + ": root", true);
    if (const auto* timeline = top.get("timeline"))
        scene.timeline = readTimeline(*timeline, source + ": timeline", scene.root);
    top.rejectUnknown();
    return scene;
}

const SceneNode* findByPath(const SceneNode& from, const std::string& path) {
    return findIn(from, path);
}
// The pointer goes into the tree itself, so it holds only until a `children` vector on the way to
// it is changed.
SceneNode* findByPath(SceneNode& from, const std::string& path) {
    return findIn(from, path);
}

std::vector<std::string> scenePictures(const SceneDocument& scene) {
    std::vector<std::string> pictures;
    collectPictures(scene.root, pictures);
    // Keys of other properties have an empty picture and are skipped. Duplicates stay in the list.
    for (const auto& track : scene.timeline.tracks)
        for (const auto& key : track.keys)
            if (!key.picture.empty()) pictures.push_back(key.picture);
    return pictures;
}

}  // namespace assetgen
