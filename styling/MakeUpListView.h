#pragma once
// The make-up screen's choice list ("list1.csb", upright at the right): the clear entry, then the
// twelve colours of one kind.
#include "styling/MakeUpKinds.h"
#include "toolkit/ListView.h"

class MakeUpListView : public ListView {
public:
    static MakeUpListView* create() { return engine::create<MakeUpListView>(); }
    void onRun() override;
    // Shows the colours of `kind`; kind 1, or any kind without colours, hides the list. Asking for the
    // kind shown does nothing.
    void onAddList(MAKEUP_LIST kind);
    MAKEUP_LIST getListKind() const { return listKind; }

    // The list tile of colour `number` of a kind with colours, else "".
    static std::string getIconPicture(MAKEUP_LIST kind, int number);

private:
    MAKEUP_LIST listKind = MAKEUP_LIST_NONE;
};
