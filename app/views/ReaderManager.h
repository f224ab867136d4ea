#pragma once
// Loads scene documents and places them on windows of any shape.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

enum ALIGNTYPE : int {
    ALIGN_NONE = 1,
    ALIGN_CENTER = 2,
    ALIGN_LEFT_BOTTOM = 3,
    ALIGN_LEFT_TOP = 4,
    ALIGN_LEFT_CENTER = 5,
    ALIGN_TOP_CENTER = 6,
    ALIGN_RIGHT_BOTTOM = 7,
    ALIGN_RIGHT_TOP = 8,
    ALIGN_RIGHT_CENTER = 9,
    ALIGN_BOTTOM_CENTER = 10,
};

enum SCALETYPE : int {
    SCALE_NONE = 1,
    SCALE_BIG = 2,
    SCALE_SMALL = 3,
    SCALE_FULL = 4,
    SCALE_FULL_X = 5,
    SCALE_FULL_Y = 6,
};

class ReaderManager {
public:
    // The tag of a scene document's timeline action.
    static constexpr int kTimelineTag = 1101;

    // The document's tree, scaled and placed; not added anywhere. Null when the file is missing or bad.
    static engine::Node* getNodeFromStudio(const std::string& file, int align, int scale, float w, float h);
    // The same, with the document's timeline running on it from frame 0.
    static engine::Node* getActionNodeFromStudio(const std::string& file, int align, int scale, bool loop,
                                                 float w, float h);
    // A foreground placed with (ALIGN_CENTER, SCALE_SMALL) over a background placed with (ALIGN_CENTER,
    // SCALE_BIG) meets it at the design's middle only; this moves it up or down so that they meet at
    // the design height `floorY` instead, where what the foreground stands on is drawn in the
    // background (a stage, a floor).
    static void standOn(engine::Node* foreground, float floorY, float w, float h);
    // The document's timeline, for the caller to run on a tree of the same document.
    static engine::Action* getActionFromStudio(const std::string& file, bool loop);
};
