#pragma once
// A parsed scene document (docs/scene-documents.md): the node tree to build and the timeline that
// animates it. Parsed once per file and shared, read-only, by every tree and timeline made from it.
// The one model and reader of the format: the game reads documents leniently, the asset generator
// checks its sources strictly with the same code, so the two cannot read a document differently.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

enum class SceneNodeKind { Node, Sprite, Text, Progress };

struct SceneNodeDef {
    SceneNodeKind kind = SceneNodeKind::Node;
    std::string name;
    int tag = -1;
    Vec2 position;
    std::optional<Vec2> anchor;  // unset: the kind's default
    std::optional<Size> size;    // unset: the picture's size (or the kind's own)
    Vec2 scale{1, 1};
    float rotation = 0;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color;
    int z = 0;
    std::string picture;  // sprite, progress
    std::string text;     // text
    float fontSize = 24;
    Color3B textColor;
    std::optional<Size> area;
    float percent = 100;  // progress
    std::vector<SceneNodeDef> children;
};

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Picture };

// How a key's value moves towards the next key's.
enum class TimelineEase { Linear, In, Out, InOut, BackIn, BackOut, Step };

struct TimelineKey {
    int frame = 0;
    // position and scale use both; rotation, opacity and visible (0 or 1) use x.
    Vec2 value;
    std::string picture;
    TimelineEase ease = TimelineEase::Linear;
};

struct TimelineTrack {
    std::vector<std::string> target;  // names from the node the timeline plays on; empty = that node
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;  // at least one, sorted by frame
};

struct TimelineDef {
    float fps = 60;
    int duration = 0;  // in frames
    std::vector<TimelineTrack> tracks;
};

struct SceneDocument {
    SceneNodeDef root;
    std::optional<TimelineDef> timeline;
};

// Nodes nested deeper than this refuse the document: real layouts stay far below it, and it keeps
// building and drawing a hostile file from exhausting the stack.
inline constexpr int kMaxSceneDepth = 64;

enum class SceneReadMode {
    // The game: members it does not know are ignored (and so are tracks of an unknown property), so
    // documents written for a later reader still load.
    Lenient,
    // Hand-written sources: comments and trailing commas are allowed, but a member the format does not
    // have for that object (a typo), a sprite without a picture, a percent outside 0-100, a track of
    // an unknown property, aimed at no node or with key frames out of order are refused.
    Strict,
};

// Parses JSON text; on failure returns null and sets `error` to a one-line reason that names the
// member at fault ("root.children[2].opacity: expected an integer 0-255").
std::shared_ptr<const SceneDocument> parseSceneDocument(std::string_view json, std::string& error,
                                                        SceneReadMode mode = SceneReadMode::Lenient);

// The node at a path of names below `from` (each step the first child of that name; empty: `from`).
const SceneNodeDef* findSceneNode(const SceneNodeDef& from, const std::vector<std::string>& path);
SceneNodeDef* findSceneNode(SceneNodeDef& from, const std::vector<std::string>& path);

// Where a track stands at a frame: the last key at or before it (-1 before the first key), and the
// value the track gives there. Between two keys the value is tweened unless the earlier key steps.
struct TrackSample {
    int key = -1;
    const TimelineKey* from = nullptr;  // the key the value comes from (the first one before it)
    Vec2 value;
    bool tweening = false;
};
TrackSample sampleTrack(const TimelineTrack& track, float frame);

}  // namespace engine
