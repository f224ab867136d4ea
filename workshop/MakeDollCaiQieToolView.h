#pragma once
// The cutting screen's tray: the duster, the chalk and the scissors. It shows the one tool the step
// needs, lets only that tool be dragged, and hands the tool's working tip to the screen on every move.
#include "toolkit/ToolView.h"
#include "workshop/MakeDollCaiQieView.h"

class MakeDollCaiQieToolView : public ToolView {
public:
    static MakeDollCaiQieToolView* create() { return engine::create<MakeDollCaiQieToolView>(); }
    void onRun() override;
    // Hides every tool, then slides in the step's tool (duster 2, chalk 3, scissors 5).
    void onChangeStep(MAKEDOLL_CAIQIE_STEP step);

    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;
    // The tool the step drags, while it shows; null otherwise.
    engine::Node* getStepTool(MAKEDOLL_CAIQIE_STEP step) const;

private:
    MakeDollCaiQieView* getScreen() const;
    engine::Node* getTools() const;
};
