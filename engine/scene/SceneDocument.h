#pragma once
// A parsed scene document (docs/scene-documents.md): the node tree to build and the timeline that
// animates it. Parsed once per file and shared, read-only, by every tree and timeline made from it.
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

// Parses JSON text; on failure returns null and sets `error` to a one-line reason.
std::shared_ptr<const SceneDocument> parseSceneDocument(std::string_view json, std::string& error);

}  // namespace engine
