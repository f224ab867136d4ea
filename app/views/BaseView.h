#pragma once
// The base of every screen, pop-up and badge: built once in onRun, then takes touches while on stage.
#include <functional>
#include <string>

#include "app/effects/HintAction.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

// The style of a pop-up's opening and closing animation.
enum ADD_UI_TYPE : int {
    ADD_UI_SCALE = 1,  // the UI node grows from 0 / shrinks to 0
};

class BaseView : public engine::Node {
public:
    static BaseView* create() { return engine::create<BaseView>(); }
    // Runs onRun; a view is complete before it is added anywhere.
    bool init() override;

    virtual void updateEffect(float dt);
    virtual void onRun();
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A cancelled touch finishes like an ended one.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The slots only point at nodes of the view's tree; they read null once a node is gone.
    virtual engine::Node* getClickNode() const { return clickNode_.get(); }
    virtual void setClickNode(engine::Node* node) { clickNode_ = node; }
    virtual engine::Node* getUINode() const { return uiNode_.get(); }
    virtual void setUINode(engine::Node* node) { uiNode_ = node; }
    virtual engine::Node* getUIBgNode() const { return uiBgNode_.get(); }
    virtual void setUIBgNode(engine::Node* node) { uiBgNode_ = node; }
    virtual bool getIsClose() const { return isClose_; }
    virtual void setIsClose(bool close) { isClose_ = close; }

    // The scene switcher calls it on the screen being left, before it is removed; screens that carry
    // a look to later screens store it here.
    virtual void onSaveLook() {}
    // What the child can do next here, for the idle hand (none by default).
    virtual HintAction getNextAction() { return {}; }

    void onEnter() override;
    void onExit() override;

    // Plays a sound at most once every `ticks` × 0.05 s (sounds tied to finger movement).
    void onPlayEffect(const std::string& file, int ticks);
    // The node's shadow: the first sibling named "yingzi" with the node's tag.
    engine::Node* getYingZi(engine::Node* node) const;
    // A dimming backdrop over the whole window, fading in; pop-ups add it first.
    void addGrayLayer();
    // Whether a world point lies on a shown node (own visibility, opacity and every ancestor).
    bool getIsClickNode(engine::Node* node, engine::Vec2 point) const;
    // Whether a square of side `size` around the point touches a shown node.
    bool getIsClickNodeRect(engine::Node* node, engine::Vec2 point, float size) const;
    // Whether a world point lies on what a shown node draws: the drawn pixels' rectangles of its
    // pictures and its shown descendants' (empty margins and plain groups take nothing). Drop targets
    // use it, so that a drop lands wherever the target is seen.
    bool getIsDrawnNode(engine::Node* node, engine::Vec2 point) const;
    // The pressed node when the finger lifts still on it (on its box or, for a group such as an app
    // slot, on one of its shown children); null when there is none or the finger slid off. Every
    // release of a button goes through it, so a press slid off and lifted elsewhere does nothing.
    engine::Node* getReleasedClickNode(engine::Touch* touch) const;
    // Adds a pop-up to this view and plays its opening animation.
    void addSUINode(engine::Node* node, int type);
    // Closes a pop-up: the first request wins; `callback` runs before the pop-up is removed.
    void removeSUINode(engine::Node* node, int type, std::function<void()> callback);

protected:
    // A swallowing one-touch listener bound to the four virtual handlers; views that follow one
    // finger at a time wrap it.
    virtual engine::TouchListener* createTouchListener();

    int effectCooldown = 0;

private:
    engine::WeakRef<engine::Node> clickNode_, uiNode_, uiBgNode_;
    bool isClose_ = false;
    engine::RefPtr<engine::TouchListener> listener_;
};
