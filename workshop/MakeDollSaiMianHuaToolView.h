#pragma once
// The face tray of the stuffing screen: eyes, nose and mouth in "tool" → "tool1" of
// "1_saimianhua_ui.csb". They pop in one after another; a tap fills the choice strip with that part.
#include "toolkit/ToolView.h"
#include "workshop/MakeDollSaiMianHuaListView.h"

class MakeDollSaiMianHuaToolView : public ToolView {
public:
    static MakeDollSaiMianHuaToolView* create() { return engine::create<MakeDollSaiMianHuaToolView>(); }
    void onRun() override;
    void onEnter() override;
    void onToolClick(engine::Touch* touch) override;
    // The strip a tap fills.
    void setListView(MakeDollSaiMianHuaListView* list);

private:
    engine::WeakRef<MakeDollSaiMianHuaListView> listView;
};
