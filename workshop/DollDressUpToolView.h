#pragma once
// The category tray of the toy dress-up screen: "2_ui_1.csb" ("2_ui_2.csb" for the deer, whose face is
// one part), its buttons in "tool" → "tool1" named after their categories. They pop in one after
// another; a tap fills the choice strip with that category.
#include "toolkit/ToolView.h"
#include "workshop/DollDressUpListView.h"

class DollDressUpToolView : public ToolView {
public:
    static DollDressUpToolView* create() { return engine::create<DollDressUpToolView>(); }
    void onRun() override;
    void onEnter() override;
    void onToolClick(engine::Touch* touch) override;
    // The strip a tap fills.
    void setListView(DollDressUpListView* list) { listView = list; }

private:
    engine::WeakRef<DollDressUpListView> listView;
};
