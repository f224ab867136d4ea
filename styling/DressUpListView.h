#pragma once
// The choice strip of the dress-up screen ("list1.csb", upright at the window's right): the clear
// choice, then every hairstyle, dress, pair of shoes, pair of earrings or necklace.
#include <cstdint>
#include <string>

#include "toolkit/ListView.h"

// Which category a strip offers.
enum DRESSUP_LIST : int32_t {
    DRESSUP_TOUFA = 1,
    DRESSUP_LIANYIQUN = 2,
    DRESSUP_XIEZI = 3,
    DRESSUP_ERHUAN = 4,
    DRESSUP_XIANGLIAN = 5,
};

class DressUpListView : public ListView {
public:
    static DressUpListView* create() { return engine::create<DressUpListView>(); }
    void onRun() override;
    // Rebuilds the strip with the category's choices, even when it already shows them.
    void onAddList(DRESSUP_LIST type);

    // The category's tray button name, also the end of its lock name; "" for none.
    static const char* getCategoryName(DRESSUP_LIST type);
    // The category of a tray button's name; 0 for none.
    static DRESSUP_LIST getCategory(const std::string& toolName);
    // How many choices the category has (0 for none).
    static int getCount(DRESSUP_LIST type);
    // What the clear choice stores: the first item where the girl always wears one, else nothing.
    static int getClearValue(DRESSUP_LIST type);
    // The strip tile of choice `number`.
    static std::string getTilePicture(DRESSUP_LIST type, int number);
};
