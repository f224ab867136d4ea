#pragma once
// Scene documents (docs/scene-documents.md): the node tree and timeline of a ".csb" file, read and
// checked strictly so that a typo in a source fails the build instead of being ignored by the game.
#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace assetgen {

struct Point {
    double x = 0, y = 0;
};
struct Rgb {
    int r = 255, g = 255, b = 255;
};

struct SceneNode {
    std::string kind;
    std::string name;
    int tag = -1;
    Point position;
    Point anchor;
    bool hasSize = false;
    Point size;  // width, height
    Point scale{1, 1};
    double rotation = 0;
    bool visible = true;
    int opacity = 255;
    Rgb color;
    int z = 0;
    std::string picture;
    std::string text;
    double fontSize = 24;
    Rgb textColor;
    bool hasArea = false;
    Point area;
    double percent = 100;
    std::vector<SceneNode> children;
};

// One key: the value is a number pair (position, scale), one number (rotation, opacity, or a uniform
// scale), a flag (visible) or a picture name.
struct TimelineKey {
    int frame = 0;
    std::vector<double> numbers;
    bool flag = false;
    std::string picture;
    std::string ease = "linear";
};

struct TimelineTrack {
    std::string target;
    std::string property;
    std::vector<TimelineKey> keys;
};

struct Timeline {
    bool present = false;
    double fps = 60;
    int duration = 0;
    std::vector<TimelineTrack> tracks;
};

struct SceneDocument {
    SceneNode root;
    Timeline timeline;
};

// Reads and checks a whole document; throws AssetError naming the source and the member at fault.
SceneDocument parseScene(const rapidjson::Value& document, const std::string& source);

// The node at a "/"-separated path of names below `from` ("" is `from`); null if there is none.
const SceneNode* findByPath(const SceneNode& from, const std::string& path);
SceneNode* findByPath(SceneNode& from, const std::string& path);

// Every picture the document names, its nodes' and its timeline's, in order of appearance.
std::vector<std::string> scenePictures(const SceneDocument& scene);

}  // namespace assetgen
