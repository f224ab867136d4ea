#pragma once
// The make-up screen's lists and the six painted kinds: which tool paints which face layer, from
// which canvas towards which colour picture, with which brush tip.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Geometry.h"

class DataManager;

// What the choice list shows.
enum MAKEUP_LIST : int32_t {
    MAKEUP_LIST_NONE = 1,  // the list is hidden
    MAKEUP_LIST_YANJING = 2,
    MAKEUP_LIST_MEIMAO = 3,
    MAKEUP_LIST_YANYING = 4,
    MAKEUP_LIST_YANXIAN = 5,
    MAKEUP_LIST_SAIHONG = 6,
    MAKEUP_LIST_KOUHONG = 7,
    MAKEUP_LIST_JIEMAO = 8,
};

struct MakeUpKind {
    const char* name;  // the brush, the face layer and the pictures' word
    MAKEUP_LIST list;
    const char* page;  // the tray's group that holds the brush
    float rotation, scale;
    // The brush-tip point is the finger moved by (xw × w + xh × h) × sx across and yh × h × sy up,
    // w × h the dragged image's size and sx, sy its scales.
    float xw, xh, yh;
    const char* canvas;
    const char* tip;  // the tip pictures' word
    int32_t radius;
    const char* clearPicture;
    int (DataManager::*getValue)() const;
    void (DataManager::*setValue)(int);
};

// The painted kind of a tool or face layer, or of a list; null for any other.
const MakeUpKind* findMakeUpKind(const std::string& name);
const MakeUpKind* findMakeUpKind(MAKEUP_LIST list);
// Every painted kind.
std::span<const MakeUpKind> getMakeUpKinds();

// The kind's current colour in the play state.
int getMakeUpValue(const MakeUpKind& kind);
// "wj_4/zhuangban/wj_" name N ".png".
std::string getMakeUpTarget(const MakeUpKind& kind, int number);
// "wj_4/wj_shuatou/" tip N ".png".
std::string getMakeUpTip(const MakeUpKind& kind, int number);
engine::Vec2 getMakeUpTipOffset(const MakeUpKind& kind, engine::Size size, float scaleX, float scaleY);
