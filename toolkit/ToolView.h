#pragma once
// A tray of tools. The subclass builds the view's node tree in onRun and makes it the UI node; the
// tree holds a container named "tool" whose children are groups and whose grandchildren are tools.
// Every tool gets a home when the view enters the stage; a touch on a tool becomes a tap
// (onToolClick) or a drag (onToolDropBegan / Moved / Ended); locked tools never drag and send a tap
// to the rewarded-video unlock flow.
//
// Node names: "yingzi" with a tool's tag is that tool's shadow; "noclick" and "yingzi" never take a
// touch; "bg" is never a tap or a drag; a box is a pair of tools PREFIX + one character + "kai" (open
// face) and "guan" (closed face).
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/DropView.h"

// A tool's home.
struct TOOLPOSITION {
    std::string name;  // group name immediately followed by tool name
    int32_t tag = 0;
    engine::Vec2 position;
    float rotation = 0;
    float scale = 1;  // the horizontal scale, restored as the uniform scale
};

// When a drag may start.
enum TOOL_DROP_TYPE : int32_t {
    TOOL_DROP_BEGAN = 1,  // on touch-began
    TOOL_DROP_PULL = 2,   // once the finger has pulled 60 scaled points away from the tray
};

class ToolView : public DropView {
public:
    static ToolView* create() { return engine::create<ToolView>(); }

    // ---- hooks ----
    // A drag may start on the click node; true takes it (the click node is then cleared).
    virtual bool onToolDropBegan(engine::Touch* touch);
    virtual void onToolDropMoved(engine::Touch* touch);
    virtual void onToolDropEnded(engine::Touch* touch);
    // A tap on an unlocked tool, the click node.
    virtual void onToolClick(engine::Touch* touch);
    virtual void onCloseHeZi(const std::string& name);

    virtual bool getIsVertical() const { return isVertical; }
    virtual void setIsVertical(bool vertical) { isVertical = vertical; }
    virtual TOOL_DROP_TYPE getDropType() const { return dropType; }
    virtual void setDropType(TOOL_DROP_TYPE type) { dropType = type; }

    // ---- services ----
    // Every tool visible, opaque and at its home; every box closed.
    void onInitTool();
    // Every box shows its closed face (and that face's shadow), the open face hidden.
    void onDecodeHeZiState(engine::Node* node);
    // Feedback on the click node: one hop, rocking forever, a lift.
    void onToolClickJump();
    void onToolClickShake();
    void onToolClickMove();
    // The first tool named `name` hops forever and its shadows vanish (after a reset when asked).
    void onForeverJumpTool(const std::string& name, bool resetFirst);
    // The tools of the group `name` pop in one after another from scale 0, each with "doudou.mp3".
    void addToolsPopIn(const std::string& name);

    // The container "tool" of the view's node tree, or null.
    engine::Node* getToolNode() const;
    // The first tool that shows on the window and is not locked, or null.
    engine::Node* getShownTool() const;
    const std::vector<TOOLPOSITION>& getHomes() const { return homes; }

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    // Where the last touch began, in world coordinates.
    float touchStartX = 0, touchStartY = 0;
    std::vector<TOOLPOSITION> homes;
    bool isVertical = false;
    TOOL_DROP_TYPE dropType = TOOL_DROP_PULL;

    // The shallowest node of that name in the view's node tree (the UI node, else the view).
    engine::Node* findInTree(const std::string& name) const;

private:
    // A drag taken by onToolDropBegan runs until this touch ends (the click node alone cannot tell:
    // it also reads null once the pressed tool has gone).
    bool toolDragging = false;
    // The topmost tool of the first group that is hit at `point` (never a shadow or "noclick").
    engine::Node* findTool(engine::Vec2 point) const;
};
