#pragma once
// The face strip of the stuffing screen ("list2.csb"): the empty choice, then the animal's eight eyes,
// noses or mouths (the deer's eight combined faces).
#include <cstdint>
#include <string>

#include "toolkit/ListView.h"

// Which face part a strip offers.
enum SAIMIANHUADRESSUP_LIST : int32_t {
    SAIMIANHUADRESSUP_YANJING = 1,
    SAIMIANHUADRESSUP_BIZI = 2,
    SAIMIANHUADRESSUP_ZUIBA = 3,
};

class MakeDollSaiMianHuaListView : public ListView {
public:
    static MakeDollSaiMianHuaListView* create() { return engine::create<MakeDollSaiMianHuaListView>(); }
    void onRun() override;
    void onAddList(SAIMIANHUADRESSUP_LIST type);

    // The picture of face part `number` of the animal `doll`: its strip tile, or what the toy wears.
    static std::string getFacePicture(int doll, SAIMIANHUADRESSUP_LIST type, int number, bool worn);
    // The doll's node that wears the part ("yanbizui" for every part of the deer).
    static std::string getFaceNodeName(int doll, SAIMIANHUADRESSUP_LIST type);
};
