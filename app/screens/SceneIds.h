#pragma once
#include <cstdint>

// Screen ids. 0: no screen yet; 3: an id with no screen.
enum CURRENTSCENE : int32_t {
    SCENE_NONE = 0,
    SCENE_LOGO = 1,
    SCENE_HOME = 2,
    SCENE_NO_SCREEN = 3,
    SCENE_MAP = 4,
    SCENE_MAKEDOLL_SELECT = 5,
    SCENE_MAKEDOLL_CAIQIE = 6,
    SCENE_MAKEDOLL_FENGXIAN = 7,
    SCENE_MAKEDOLL_MIANHUA = 8,
    SCENE_MAKEDOLL_TANMIANHUA = 9,
    SCENE_MAKEDOLL_SAIMIANHUA = 10,
    SCENE_DOLL_DRESSUP = 11,
    SCENE_BATE = 12,
    SCENE_BATE2 = 13,
    SCENE_MAKEUP = 14,
    SCENE_DRESSUP = 15,
    SCENE_SHOW = 16,
};
