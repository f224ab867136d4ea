#pragma once
// The choice strip of the toy dress-up screen ("list2.csb"): the empty choice, then the animal's eight
// colours, patterns, eyes, noses, mouths, decorations or outfits (the deer's face strips show its
// eight combined faces).
#include <cstdint>
#include <string>

#include "toolkit/ListView.h"

// Which category a strip offers.
enum DOLLDRESSUP_LIST : int32_t {
    DOLLDRESSUP_YANSE = 1,
    DOLLDRESSUP_HUAWEN = 2,
    DOLLDRESSUP_YANJING = 3,
    DOLLDRESSUP_BIZI = 4,
    DOLLDRESSUP_ZUIBA = 5,
    DOLLDRESSUP_ZHUANGSHI = 6,
    DOLLDRESSUP_YIFU = 7,
};

class DollDressUpListView : public ListView {
public:
    static DollDressUpListView* create() { return engine::create<DollDressUpListView>(); }
    void onRun() override;
    void onAddList(DOLLDRESSUP_LIST type);

    // The category's word: its tray button's name and the end of its lock name.
    static const char* getCategoryName(DOLLDRESSUP_LIST type);
    // The category of a tray button's name; 0 for none.
    static DOLLDRESSUP_LIST getCategory(const std::string& toolName);
    // Strip tile `number` of the category for the animal `doll`.
    static std::string getTilePicture(int doll, DOLLDRESSUP_LIST type, int number);
};
