/*
 * Holds the table that ties each painted make-up kind to its brush, pictures, stroke radius and
 * play-state accessors, with the helpers that read it. Lookups by name or by list return pointers
 * into this static table, so they stay valid for the whole run. Colour numbers live in
 * DataManager, not here.
 */
#include "styling/MakeUpKinds.h"

#include "state/DataManager.h"

namespace {

// Both offsets of the tilted mascara and lipstick follow the height, along arc tangents of pi/6 and
// pi/3.
constexpr float kAcross = 0.4823479f, kUp = 0.8084488f;

// Brows and lipstick paint on picture 12 but clear to picture 1; the other kinds use picture 0 for
// both. Names must match the brush and face layer nodes, since those are looked up by this word.
const MakeUpKind kKinds[] = {
    {"meimao", MAKEUP_LIST_MEIMAO, "tool1", 0, 0.8f, -0.5f, 0, 0.5f, "wj_4/zhuangban/wj_meimao12.png",
     "meibise", 25, "wj_4/zhuangban/wj_meimao1.png", &DataManager::getMeiMao, &DataManager::setMeiMao},
    {"yanxian", MAKEUP_LIST_YANXIAN, "tool1", 0, 0.8f, -0.5f, 0, 0.5f, "wj_4/zhuangban/wj_yanxian0.png",
     "yanxianse", 25, "wj_4/zhuangban/wj_yanxian0.png", &DataManager::getYanXian, &DataManager::setYanXian},
    {"jiemao", MAKEUP_LIST_JIEMAO, "tool2", -30, 1.2f, 0, -0.9f * kAcross, 0.9f * kUp,
     "wj_4/zhuangban/wj_jiemao0.png", "jiemaose", 25, "wj_4/zhuangban/wj_jiemao0.png",
     &DataManager::getJieMao, &DataManager::setJieMao},
    {"yanying", MAKEUP_LIST_YANYING, "tool2", 0, 0.8f, -0.58f, 0, 0.45f, "wj_4/zhuangban/wj_yanying0.png",
     "yanyingse", 25, "wj_4/zhuangban/wj_yanying0.png", &DataManager::getYanYing, &DataManager::setYanYing},
    {"saihong", MAKEUP_LIST_SAIHONG, "tool3", 0, 1.2f, -0.45f, 0, 0.49f, "wj_4/zhuangban/wj_saihong0.png",
     "saihongse", 40, "wj_4/zhuangban/wj_saihong0.png", &DataManager::getSaiHong, &DataManager::setSaiHong},
    {"kouhong", MAKEUP_LIST_KOUHONG, "tool3", -30, 1.2f, 0, -1.1f * kAcross, 1.1f * kUp,
     "wj_4/zhuangban/wj_kouhong12.png", "kouhongse", 25, "wj_4/zhuangban/wj_kouhong1.png",
     &DataManager::getKouHong, &DataManager::setKouHong},
};

}  // namespace

const MakeUpKind* findMakeUpKind(const std::string& name) {
    for (const MakeUpKind& kind : kKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

const MakeUpKind* findMakeUpKind(MAKEUP_LIST list) {
    for (const MakeUpKind& kind : kKinds)
        if (kind.list == list) return &kind;
    return nullptr;
}

std::span<const MakeUpKind> getMakeUpKinds() {
    return kKinds;
}

// The outer parentheses are required: a call binds tighter than the member-pointer operator.
int getMakeUpValue(const MakeUpKind& kind) {
    return (DataManager::getInstance()->*kind.getValue)();
}

// Brow colour 3 gives "wj_4/zhuangban/wj_meimao3.png".
std::string getMakeUpTarget(const MakeUpKind& kind, int number) {
    return std::string("wj_4/zhuangban/wj_") + kind.name + std::to_string(number) + ".png";
}

// Tips use their own word, so brow colour 3 is "wj_4/wj_shuatou/meibise3.png" here.
std::string getMakeUpTip(const MakeUpKind& kind, int number) {
    return std::string("wj_4/wj_shuatou/") + kind.tip + std::to_string(number) + ".png";
}

// For mascara, an image 100 high at scale 1.2 gives about 52 to the left (0.9 × 0.482 × 120) and
// 87 up (0.9 × 0.808 × 120); its width plays no part.
engine::Vec2 getMakeUpTipOffset(const MakeUpKind& kind, engine::Size size, float scaleX, float scaleY) {
    return {(kind.xw * size.width + kind.xh * size.height) * scaleX, kind.yh * size.height * scaleY};
}
