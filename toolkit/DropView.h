#pragma once
// Base of every view that lets the player drag something: the touched node (the drop node) stays in
// place, usually hidden, while a floating copy of it ("drop_view", in the effect layer above
// everything) follows the finger and flies back to it at release.
//
// The view follows one finger at a time: once it has claimed a touch, every other touch is refused
// until that one ends, so a second finger can neither restart nor end a press or a drag. It holds at
// most one copy, and the copy never outlives the view: leaving the stage with a drag running removes
// the copy and slides the button bar back.
#include <functional>
#include <string>

#include "app/views/BaseView.h"
#include "engine/core/Touch.h"

class DropView : public BaseView {
public:
    // The node being dragged; null when none. Only a node of the view's own tree.
    virtual engine::Node* getDropNode() const { return dropNode_.get(); }
    virtual void setDropNode(engine::Node* node) { dropNode_ = node; }
    // The floating copy; null when no drag is shown (also once the copy has gone with the effect
    // layer's children).
    virtual engine::Node* getDropingView() const { return droppingView_.get(); }
    virtual void setDropingView(engine::Node* node) { droppingView_ = node; }

    // Starts showing a drag of the drop node: `imageName` empty copies the drop node, otherwise the
    // copy shows that picture. The copy pops from 80 % to `scale` × its size and swings from
    // rotation + 30° to `rotation`. Refused (false) while a copy exists. `withStreak` asks for a
    // finger trail, which this game never draws.
    bool onDropBegin(engine::Touch* touch, const std::string& imageName, bool keepVisible, float rotation,
                     float scale, bool withStreak);
    // Moves the copy to the finger (nothing once the drag has ended).
    void onDropMove(engine::Touch* touch);
    // Flies the copy home in 0.3 s, then removes it and shows the drop node and its shadows again.
    // Nothing unless a drag is shown: a second call, or one after a refused onDropBegin, leaves the
    // copy of the last drag on its way home.
    void onDropEnd(engine::Touch* touch);
    // The copy's working tip for this touch: the finger moved by fx × width × x scale and
    // fy × height × y scale of the copy (the cutting chalk's tip is fx −0.3, fy 0.3); the finger itself
    // while no copy shows.
    engine::Vec2 getDropTip(engine::Touch* touch, float fx, float fy) const;
    // A new detached node copying `source`: an image node or an off-screen canvas becomes an image
    // node showing the same picture (a canvas read back upright) with its visibility, opacity, scale
    // and position; any other node becomes an empty node of its anchor point and size.
    engine::Node* addReaderDropView(engine::Node* source);

    // The shadows of a node: its siblings named "yingzi" with its tag.
    static void forEachYingZi(engine::Node* node, const std::function<void(engine::Node*)>& fn);

    void onExit() override;

protected:
    engine::TouchListener* createTouchListener() override;
    // Makes `listener` follow one finger at a time: once it has claimed a touch it refuses every other
    // until that one ends or is cancelled. A subclass that installs a listener of its own wraps it
    // with this; one that replaces entering the stage still leaves it through DropView::onExit.
    engine::TouchListener* followOneFinger(engine::TouchListener* listener);

private:
    // Puts the drop node and its shadows back and forgets them, unless another drag has taken over.
    void restoreDropNode(engine::Node* node);

    engine::WeakRef<engine::Node> dropNode_, droppingView_;
    // Between onDropBegin and onDropEnd: the button bar is slid aside.
    bool dragging_ = false;
    // The touch this view follows; null when it follows none.
    engine::RefPtr<engine::Touch> claimedTouch_;
};
