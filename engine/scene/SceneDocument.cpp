/*
 * Turns scene JSON into a SceneDocument, and finds nodes and samples animation tracks in the
 * result. parseSceneDocument lets rapidjson build the tree, then a Parser walks it: first the
 * nodes, then the timeline, whose strict checks look targets up in the nodes already read. The
 * first fault ends the walk, once fail has put the path and the expectation into the caller's
 * error string, and the half-filled document is dropped. Strict mode refuses much that the other
 * mode skips, clamps or sorts. sampleTrack relies on the non-empty, sorted keys that the Parser
 * leaves.
 */
#include "engine/scene/SceneDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/core/Easing.h"

namespace engine {

namespace {

using Json = rapidjson::Value;

constexpr const char* kFormat = "quiltora-scene";
constexpr int kVersion = 1;

// Looks `name` up by a linear scan. Without a match `out` keeps what it had, and the caller
// reports the fault or, for a track's property, may skip the track.
template <class E, std::size_t N>
bool named(std::string_view name, const std::pair<std::string_view, E> (&table)[N], E& out) {
    for (auto& [n, e] : table)
        if (n == name) {
            out = e;
            return true;
        }
    return false;
}

using Members = std::span<const std::string_view>;

// The members each object of the format has; a strict reading refuses any other.
constexpr std::string_view kDocumentMembers[] = {"format", "version", "root", "timeline"};
constexpr std::string_view kNodeMembers[] = {"kind",  "name",  "tag",      "position", "anchor",
                                             "size",  "scale", "rotation", "visible",  "opacity",
                                             "color", "z",     "children"};
constexpr std::string_view kPictureMembers[] = {"picture"};
constexpr std::string_view kProgressMembers[] = {"picture", "percent"};
constexpr std::string_view kTextMembers[] = {"text", "fontSize", "textColor", "area"};
constexpr std::string_view kTimelineMembers[] = {"fps", "duration", "tracks"};
constexpr std::string_view kTrackMembers[] = {"target", "property", "keys"};
constexpr std::string_view kKeyMembers[] = {"frame", "value", "ease"};

Members kindMembers(SceneNodeKind kind) {
    switch (kind) {
        case SceneNodeKind::Sprite:
            return kPictureMembers;
        case SceneNodeKind::Progress:
            return kProgressMembers;
        case SceneNodeKind::Text:
            return kTextMembers;
        case SceneNodeKind::Node:
            break;
    }
    return {};
}

bool listed(std::string_view name, Members members) {
    return std::find(members.begin(), members.end(), name) != members.end();
}

// Walks the JSON with the path of the value being read, so that a refusal names the member at fault.
class Parser {
public:
    Parser(std::string& error, bool strict) : error_(error), strict_(strict) {}

    // The format and version are checked before any node is read, so a foreign file is refused for
    // its header and not for some member deep inside.
    bool document(const Json& doc, SceneDocument& out) {
        if (!doc.IsObject()) return fail("document", "expected an object");
        if (!onlyMembers(doc, "document", kDocumentMembers)) return false;
        const Json* format = member(doc, "format");
        if (!format || !format->IsString() || std::string_view(format->GetString()) != kFormat)
            return fail("format", std::string("expected \"") + kFormat + "\"");
        const Json* version = member(doc, "version");
        if (!version || !version->IsInt() || version->GetInt() != kVersion)
            return fail("version", "expected " + std::to_string(kVersion));
        const Json* root = member(doc, "root");
        if (!root) return fail("root", "missing");
        // The root counts as depth 1. It must be complete before the timeline is read, since
        // strict tracks are looked up in it.
        if (!node(*root, "root", 1, out.root)) return false;
        // Only the root gets a default anchor here; on other nodes a missing anchor stays an empty
        // optional, distinct from a given [0, 0].
        if (!out.root.anchor) out.root.anchor = Vec2(0, 0);
        if (const Json* timeline = member(doc, "timeline")) {
            out.timeline.emplace();
            if (!timelineDef(*timeline, out.root, *out.timeline)) return false;
        }
        return true;
    }

private:
    // Strict only: every member of `object` is one of `members` (or of `more`).
    bool onlyMembers(const Json& object, const std::string& path, Members members, Members more = {}) {
        if (!strict_) return true;
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
            std::string_view name(it->name.GetString(), it->name.GetStringLength());
            if (!listed(name, members) && !listed(name, more))
                return fail(path, "unknown member \"" + std::string(name) + "\"");
        }
        return true;
    }

    // Null when the member is absent. `object` must already be known to be a JSON object, as
    // FindMember asserts on other types; the callers check IsObject first.
    static const Json* member(const Json& object, const char* name) {
        auto it = object.FindMember(name);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    // Returns false so that a caller can report and leave in one statement. The text reads like
    // "root.children[2].opacity: expected an integer 0-255".
    bool fail(const std::string& path, const std::string& what) {
        error_ = path + ": " + what;
        return false;
    }

    // Checks the range on the double before narrowing: 1e39 is a finite double but beyond the
    // largest float, about 3.4e38, and is refused instead of becoming infinity.
    static bool finiteFloat(const Json& v, float& out) {
        if (!v.IsNumber()) return false;
        double d = v.GetDouble();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = float(d);
        return true;
    }

    static bool pair(const Json& v, Vec2& out) {
        return v.IsArray() && v.Size() == 2 && finiteFloat(v[0], out.x) && finiteFloat(v[1], out.y);
    }

    // IsInt is false for a number written with a fraction, so 255 passes while 255.0 and 256 are
    // refused.
    static bool byte(const Json& v, uint8_t& out) {
        if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) return false;
        out = uint8_t(v.GetInt());
        return true;
    }

    static bool color(const Json& v, Color3B& out) {
        return v.IsArray() && v.Size() == 3 && byte(v[0], out.r) && byte(v[1], out.g) && byte(v[2], out.b);
    }

    static bool scale(const Json& v, Vec2& out) {
        float s;
        if (finiteFloat(v, s)) {
            out = {s, s};
            return true;
        }
        return pair(v, out);
    }

    static bool size(const Json& v, Size& out) {
        Vec2 p;
        if (!pair(v, p) || p.x < 0 || p.y < 0) return false;
        out = {p.x, p.y};
        return true;
    }

    // Reads an optional member with `read`; refuses the document when it has the wrong type.
    template <class T, class Read>
    bool optional(const Json& object, const std::string& path, const char* name, const char* expected, T& out,
                  Read read) {
        const Json* v = member(object, name);
        // An absent member leaves `out` at its default. A JSON null counts as present and is
        // refused by the readers used here.
        if (!v) return true;
        if (!read(*v, out)) return fail(path + "." + name, std::string("expected ") + expected);
        return true;
    }

    bool kind(const Json& object, const std::string& path, SceneNodeKind& out) {
        static constexpr std::pair<std::string_view, SceneNodeKind> kKinds[] = {
            {"node", SceneNodeKind::Node},
            {"sprite", SceneNodeKind::Sprite},
            {"text", SceneNodeKind::Text},
            {"progress", SceneNodeKind::Progress}};
        const Json* v = member(object, "kind");
        if (!v) return fail(path + ".kind", "missing");
        if (!v->IsString() || !named(v->GetString(), kKinds, out))
            return fail(path + ".kind", "expected \"node\", \"sprite\", \"text\" or \"progress\"");
        return true;
    }

    // Reads one node and, by calling itself, the tree below it. The depth limit is tested before
    // anything is read, which bounds the recursion however deep the JSON nests; `path` grows with
    // each level, as in root.children[0].children[3].
    bool node(const Json& v, const std::string& path, int depth, SceneNodeDef& out) {
        if (depth > kMaxSceneDepth)
            return fail(path, "nodes nested deeper than " + std::to_string(kMaxSceneDepth));
        if (!v.IsObject()) return fail(path, "expected a node object");
        if (!kind(v, path, out.kind)) return false;
        // Needs the kind read just above, since the kind decides which extra members are allowed.
        if (!onlyMembers(v, path, kNodeMembers, kindMembers(out.kind))) return false;

        auto string = [](const Json& j, std::string& s) {
            if (!j.IsString()) return false;
            s.assign(j.GetString(), j.GetStringLength());
            return true;
        };
        auto integer = [](const Json& j, int& i) {
            if (!j.IsInt()) return false;
            i = j.GetInt();
            return true;
        };
        auto boolean = [](const Json& j, bool& b) {
            if (!j.IsBool()) return false;
            b = j.GetBool();
            return true;
        };
        auto optionalPair = [](const Json& j, std::optional<Vec2>& o) { return pair(j, o.emplace()); };
        auto optionalSize = [](const Json& j, std::optional<Size>& o) { return size(j, o.emplace()); };
        // Tested after narrowing to float: 1e-60 is above zero as a double but becomes 0 as a
        // float, and is refused.
        auto positiveFloat = [](const Json& j, float& f) { return finiteFloat(j, f) && f > 0; };
        // An out-of-range value such as 130 is an error in strict mode and becomes 100 otherwise.
        auto percent = [this](const Json& j, float& f) {
            if (!finiteFloat(j, f) || (strict_ && (f < 0 || f > 100))) return false;
            f = std::clamp(f, 0.0f, 100.0f);
            return true;
        };

        // The chain stops at the first refusal, so the error names the earliest fault in this
        // order, not in that of the file. Members are read whatever the node's kind: outside
        // strict mode a `picture` on a text node is still type-checked and stored.
        bool ok = optional(v, path, "name", "a string", out.name, string) &&
                  optional(v, path, "tag", "an integer", out.tag, integer) &&
                  optional(v, path, "position", "[x, y]", out.position, pair) &&
                  optional(v, path, "anchor", "[x, y]", out.anchor, optionalPair) &&
                  optional(v, path, "size", "[w, h] of non-negative numbers", out.size, optionalSize) &&
                  optional(v, path, "scale", "a number or [sx, sy]", out.scale, scale) &&
                  optional(v, path, "rotation", "a number", out.rotation, finiteFloat) &&
                  optional(v, path, "visible", "true or false", out.visible, boolean) &&
                  optional(v, path, "opacity", "an integer 0-255", out.opacity, byte) &&
                  optional(v, path, "color", "[r, g, b] of integers 0-255", out.color, color) &&
                  optional(v, path, "z", "an integer", out.z, integer) &&
                  optional(v, path, "picture", "a string", out.picture, string) &&
                  optional(v, path, "text", "a string", out.text, string) &&
                  optional(v, path, "fontSize", "a positive number", out.fontSize, positiveFloat) &&
                  optional(v, path, "textColor", "[r, g, b] of integers 0-255", out.textColor, color) &&
                  optional(v, path, "area", "[w, h] of non-negative numbers", out.area, optionalSize) &&
                  optional(v, path, "percent", strict_ ? "a number 0-100" : "a number", out.percent, percent);
        if (!ok) return false;
        bool pictured = out.kind == SceneNodeKind::Sprite || out.kind == SceneNodeKind::Progress;
        if (strict_ && pictured && out.picture.empty()) return fail(path + ".picture", "must name a file");

        const Json* children = member(v, "children");
        if (!children) return true;
        if (!children->IsArray()) return fail(path + ".children", "expected an array of nodes");
        // Sized once up front, so the references handed to the recursive calls stay valid while
        // the siblings are filled in.
        out.children.resize(children->Size());
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i)
            if (!node((*children)[i], path + ".children[" + std::to_string(i) + "]", depth + 1,
                      out.children[i]))
                return false;
        return true;
    }

    static constexpr std::pair<std::string_view, TimelineProperty> kProperties[] = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"visible", TimelineProperty::Visible},   {"picture", TimelineProperty::Picture}};
    static constexpr std::pair<std::string_view, TimelineEase> kEases[] = {
        {"linear", TimelineEase::Linear}, {"in", TimelineEase::In},
        {"out", TimelineEase::Out},       {"inout", TimelineEase::InOut},
        {"backin", TimelineEase::BackIn}, {"backout", TimelineEase::BackOut},
        {"step", TimelineEase::Step}};

    // Single numbers go into `value.x` alone: an opacity of 128 becomes 128, and visible becomes 1
    // or 0. A picture name goes into `key.picture` instead, and `value` is left as it was.
    static bool keyValue(const Json& v, TimelineProperty property, TimelineKey& key) {
        switch (property) {
            case TimelineProperty::Position:
                return pair(v, key.value);
            case TimelineProperty::Scale:
                return scale(v, key.value);
            case TimelineProperty::Rotation:
                return finiteFloat(v, key.value.x);
            case TimelineProperty::Opacity: {
                uint8_t o;
                if (!byte(v, o)) return false;
                key.value.x = o;
                return true;
            }
            case TimelineProperty::Visible:
                if (!v.IsBool()) return false;
                key.value.x = v.GetBool() ? 1 : 0;
                return true;
            case TimelineProperty::Picture:
                if (!v.IsString()) return false;
                key.picture.assign(v.GetString(), v.GetStringLength());
                return true;
        }
        return false;
    }

    static const char* expectedValue(TimelineProperty property) {
        switch (property) {
            case TimelineProperty::Position:
                return "[x, y]";
            case TimelineProperty::Scale:
                return "a number or [sx, sy]";
            case TimelineProperty::Rotation:
                return "a number";
            case TimelineProperty::Opacity:
                return "an integer 0-255";
            case TimelineProperty::Visible:
                return "true or false";
            case TimelineProperty::Picture:
                return "a string";
        }
        return "";
    }

    // Reads one key of a track whose property is already known, as the property decides what form
    // `value` must have. `frame` and `value` are required, while a missing `ease` keeps the
    // default of TimelineKey.
    bool key(const Json& v, const std::string& path, TimelineProperty property, TimelineKey& out) {
        if (!v.IsObject()) return fail(path, "expected a key object");
        const Json* frame = member(v, "frame");
        if (!frame || !frame->IsInt() || frame->GetInt() < 0)
            return fail(path + ".frame", "expected a non-negative integer");
        out.frame = frame->GetInt();
        if (!onlyMembers(v, path, kKeyMembers)) return false;
        const Json* value = member(v, "value");
        if (!value || !keyValue(*value, property, out))
            return fail(path + ".value", std::string("expected ") + expectedValue(property));
        if (strict_ && property == TimelineProperty::Picture && out.picture.empty())
            return fail(path + ".value", "must name a file");
        if (const Json* ease = member(v, "ease")) {
            if (!ease->IsString() || !named(ease->GetString(), kEases, out.ease))
                return fail(
                    path + ".ease",
                    "expected \"linear\", \"in\", \"out\", \"inout\", \"backin\", \"backout\" or \"step\"");
        }
        // There is nothing between two pictures or between shown and hidden, so these keys hold
        // until the next one. An ease given in the document is checked for its name and then
        // overridden.
        if (property == TimelineProperty::Visible || property == TimelineProperty::Picture)
            out.ease = TimelineEase::Step;
        return true;
    }

    // Sets `known` to false for a property this reader does not know: such tracks are skipped, so that
    // documents written for a later reader still load.
    bool track(const Json& v, const std::string& path, const SceneNodeDef& root, TimelineTrack& out,
               bool& known) {
        if (!v.IsObject()) return fail(path, "expected a track object");
        if (!onlyMembers(v, path, kTrackMembers)) return false;
        const Json* target = member(v, "target");
        if (!target || !target->IsString()) return fail(path + ".target", "expected a string");
        std::string_view t(target->GetString(), target->GetStringLength());
        // Splits the target at slashes and drops empty names, so "/panel//icon/" gives panel, then
        // icon. A target with no names gives an empty path, which findIn resolves to the root
        // itself.
        while (!t.empty()) {
            std::size_t slash = t.find('/');
            std::string_view name = t.substr(0, slash);
            if (!name.empty()) out.target.emplace_back(name);
            t = slash == std::string_view::npos ? std::string_view() : t.substr(slash + 1);
        }
        const Json* property = member(v, "property");
        if (!property || !property->IsString()) return fail(path + ".property", "expected a string");
        known = named(property->GetString(), kProperties, out.property);
        if (!known && strict_)
            return fail(
                path + ".property",
                "expected \"position\", \"scale\", \"rotation\", \"opacity\", \"visible\" or \"picture\"");
        // Leaves before the keys are looked at, so a skipped track may hold keys of any form.
        if (!known) return true;
        if (strict_) {
            // The game skips a track whose target is missing; in a source that is a mistake.
            const SceneNodeDef* node = findSceneNode(root, out.target);
            if (!node)
                return fail(path + ".target", "no node at \"" + std::string(target->GetString()) + "\"");
            bool pictured = node->kind == SceneNodeKind::Sprite || node->kind == SceneNodeKind::Progress;
            if (out.property == TimelineProperty::Picture && !pictured)
                return fail(path + ".property", "only sprites and bars take a picture track");
        }
        const Json* keys = member(v, "keys");
        // At least one key is required in both modes: timelineDef takes keys.back() and
        // sampleTrack reads a key without asking whether there is one.
        if (!keys || !keys->IsArray() || keys->Empty())
            return fail(path + ".keys", "expected a non-empty array");
        out.keys.resize(keys->Size());
        for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
            std::string at = path + ".keys[" + std::to_string(i) + "]";
            if (!key((*keys)[i], at, out.property, out.keys[i])) return false;
            if (strict_ && i > 0 && out.keys[i].frame <= out.keys[i - 1].frame)
                return fail(at + ".frame", "key frames must increase");
        }
        // Outside strict mode keys may come in any order. The binary search in sampleTrack needs
        // them sorted by frame, and a stable sort leaves keys of the same frame in document order,
        // so the last of them is the one that counts from that frame on.
        std::stable_sort(out.keys.begin(), out.keys.end(),
                         [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
        return true;
    }

    bool timelineDef(const Json& v, const SceneNodeDef& root, TimelineDef& out) {
        const std::string path = "timeline";
        if (!v.IsObject()) return fail(path, "expected an object");
        if (!onlyMembers(v, path, kTimelineMembers)) return false;
        auto positiveFloat = [](const Json& j, float& f) { return finiteFloat(j, f) && f > 0; };
        if (!optional(v, path, "fps", "a positive number", out.fps, positiveFloat)) return false;
        const Json* tracks = member(v, "tracks");
        // Without `tracks` a strict reading fails, while the other takes the timeline as having
        // none; the loop below tests the pointer for that case.
        if (tracks ? !tracks->IsArray() : strict_)
            return fail(path + ".tracks", "expected an array of tracks");
        int lastFrame = 0;
        for (rapidjson::SizeType i = 0; tracks && i < tracks->Size(); ++i) {
            TimelineTrack t;
            bool known = false;
            if (!track((*tracks)[i], path + ".tracks[" + std::to_string(i) + "]", root, t, known))
                return false;
            if (!known) continue;
            // The keys are sorted by now, so the last one has the track's highest frame. Tracks
            // skipped as unknown do not count.
            lastFrame = std::max(lastFrame, t.keys.back().frame);
            out.tracks.push_back(std::move(t));
        }
        // The duration defaults to the last key frame of the tracks kept: with tracks ending at 30
        // and 48 it is 48. A given duration replaces it, even a shorter one.
        out.duration = lastFrame;
        if (const Json* duration = member(v, "duration")) {
            if (!duration->IsInt() || duration->GetInt() < 0)
                return fail(path + ".duration", "expected a non-negative integer");
            out.duration = duration->GetInt();
        }
        return true;
    }

    std::string& error_;
    bool strict_;
};

// One body for the const and the mutable findSceneNode. Each name picks among the direct children
// of the node reached so far, the first one when siblings share a name. The pointer lasts only
// while the `children` vectors on the way are not resized.
template <class Def>
Def* findIn(Def& from, const std::vector<std::string>& path) {
    Def* node = &from;
    for (const std::string& name : path) {
        auto child = std::find_if(node->children.begin(), node->children.end(),
                                  [&](const SceneNodeDef& c) { return c.name == name; });
        if (child == node->children.end()) return nullptr;
        node = &*child;
    }
    return node;
}

// Maps the way from one key to the next, t from 0 to 1, to the share of the change already made.
// At t = 0.5 In gives 0.25 and Out 0.75; InOut joins two halves, giving 0.125 at 0.25 and 0.875 at
// 0.75.
float eased(TimelineEase ease, float t) {
    switch (ease) {
        case TimelineEase::Linear:
            return t;
        case TimelineEase::In:
            return t * t;
        case TimelineEase::Out:
            return 1 - (1 - t) * (1 - t);
        case TimelineEase::InOut:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case TimelineEase::BackIn:
            return easeBackIn(t);
        case TimelineEase::BackOut:
            return easeBackOut(t);
        case TimelineEase::Step:
            return 0;
    }
    return t;
}

}  // namespace

std::shared_ptr<const SceneDocument> parseSceneDocument(std::string_view json, std::string& error,
                                                        SceneReadMode mode) {
    bool strict = mode == SceneReadMode::Strict;
    rapidjson::Document doc;
    // Iterative parsing: a file of nested brackets cannot exhaust the stack before the depth check.
    constexpr unsigned kGame = rapidjson::kParseIterativeFlag;
    // Strict mode is looser in syntax though stricter in content: comments and trailing commas
    // parse there, and are a parse error in the other mode.
    constexpr unsigned kSource = kGame | rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;
    if (strict)
        doc.Parse<kSource>(json.data(), json.size());
    else
        doc.Parse<kGame>(json.data(), json.size());
    if (doc.HasParseError()) {
        error = std::string("bad JSON at offset ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return nullptr;
    }
    auto result = std::make_shared<SceneDocument>();
    if (!Parser(error, strict).document(doc, *result)) return nullptr;
    return result;
}

const SceneNodeDef* findSceneNode(const SceneNodeDef& from, const std::vector<std::string>& path) {
    return findIn(from, path);
}

SceneNodeDef* findSceneNode(SceneNodeDef& from, const std::vector<std::string>& path) {
    return findIn(from, path);
}

// Needs a track with at least one key, sorted by frame, as the Parser leaves it. `sample.from`
// points into `track.keys`, so the sample must not outlive the track or a change to its keys.
TrackSample sampleTrack(const TimelineTrack& track, float frame) {
    const auto& keys = track.keys;
    TrackSample sample;
    // upper_bound finds the first key after `frame`, and the one before that is wanted. With keys
    // at 5, 10 and 20, frame 10 gives 1, frame 25 gives 2 and frame 3 gives -1.
    sample.key = int(std::upper_bound(keys.begin(), keys.end(), frame,
                                      [](float f, const TimelineKey& key) { return f < float(key.frame); }) -
                     keys.begin()) -
                 1;
    sample.from = &keys[std::max(sample.key, 0)];
    // No tweening before the first key, from the last one on, or out of a Step key; the value is
    // then that of `from`, which before the first key is key 0.
    sample.tweening =
        sample.key >= 0 && sample.key + 1 < int(keys.size()) && sample.from->ease != TimelineEase::Step;
    sample.value = sample.from->value;
    if (sample.tweening) {
        const TimelineKey& to = keys[sample.key + 1];
        // The next key lies strictly after `frame`, so the divisor is above zero even if the
        // document repeats a frame. From 0 at frame 0 to 100 at frame 10, frame 2.5 gives t =
        // 0.25, thus 25 with Linear and 6.25 with In.
        float t = (frame - float(sample.from->frame)) / float(to.frame - sample.from->frame);
        sample.value = sample.from->value + (to.value - sample.from->value) * eased(sample.from->ease, t);
    }
    return sample;
}

}  // namespace engine
