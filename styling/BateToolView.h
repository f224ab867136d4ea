#pragma once
// The bath's tray ("3_ui.csb" along the bottom): every tool of the bath in "tool" → "tool1", one shown
// per step. It flies in and rocks; only that tool can be dragged, and every movement of the drag works
// on the bath at the tool's tip; a drag that ends with the step's goal met starts the next step.
#include <string>

#include "styling/BateView.h"
#include "toolkit/ToolView.h"

class BateToolView : public ToolView {
public:
    static BateToolView* create() { return engine::create<BateToolView>(); }
    void onRun() override;
    void onExit() override;
    // Hides every tool and flies in the step's tool.
    void onChaneStep(BATE_STEP step);
    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;

    // The tool `name` of the tray, or null.
    engine::Node* getTool(const std::string& name) const;
    // The tool a step drags ("" for none).
    static const char* getStepTool(BATE_STEP step);

private:
    BateView* getScreen() const;
    // The step's work at the tip of the dragged tool.
    void onWork(BateView* screen, const std::string& name, engine::Vec2 tip);
    // Whether the drag that ends completes the step.
    bool isStepDone(BateView* screen, const std::string& name) const;
};
