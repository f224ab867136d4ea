#pragma once
// The category tray of the dress-up screen ("5_ui.csb" along the bottom): hairstyle, dress, shoes,
// earrings and necklace in "tool" → "tool1", named after their categories. They are only tapped; a tap
// zooms the girl for that category and fills the choice strip.
#include "toolkit/ToolView.h"

class DressUpToolView : public ToolView {
public:
    static DressUpToolView* create() { return engine::create<DressUpToolView>(); }
    void onRun() override;
    void onToolClick(engine::Touch* touch) override;
};
