#pragma once
// A window onto a larger content node that the finger drags along one axis.
//
// The view is the node's own content size (so its bounding box is the view rectangle); the content is
// the container node, whose position is the content offset. Offsets are clamped to
// [minContainerOffset, maxContainerOffset], with no bounce. Content shorter than the view stays
// aligned with the view's top (vertical) or left (horizontal) edge; so at the minimum offset a vertical
// view shows the top of its content, and at the maximum a horizontal view shows the content's left end.
//
// Touches arrive through the view's own one-touch listener (scene-graph priority, swallowing unless
// switched off) or from an owner that forwards them by hand to onTouchBegan/Moved/Ended/Cancelled.
// One touch at a time is followed; after release the content glides on and slows down.
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

namespace engine {

enum class ScrollDirection { Vertical, Horizontal };

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed (drag, glide, animation or a set).
    virtual void scrollViewDidScroll(ScrollView*) {}
};

// An interface pointer to a delegate the view does not own. When the delegate is a Ref (typically the
// node that owns the view), it is watched weakly and reads as null once that object is gone.
template <class T>
class DelegatePtr {
public:
    DelegatePtr() = default;
    DelegatePtr(T* p) : p_(p), life_(dynamic_cast<Ref*>(p)), watched_(life_.get() != nullptr) {}
    T* get() const { return watched_ && !life_ ? nullptr : p_; }

private:
    T* p_ = nullptr;
    WeakRef<Ref> life_;
    bool watched_ = false;
};

class ScrollView : public Node {
public:
    static ScrollView* create(Size viewSize) { return engine::create<ScrollView>(viewSize); }
    bool init(Size viewSize);

    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }

    // The view rectangle is (0, 0, view size) in the node's space; setContentSize sets the same.
    Size getViewSize() const { return getContentSize(); }
    void setViewSize(Size s) { setContentSize(s); }
    void setContentSize(Size s) override;

    // The node holding the content; add content to it.
    Node* getContainer() const { return container_.get(); }
    Size getContainerSize() const { return container_->getContentSize(); }
    void setContainerSize(Size s);

    Vec2 getContentOffset() const { return container_->getPosition(); }
    // Jumps there (clamped); stops any glide or animation.
    void setContentOffset(Vec2 offset);
    // Scrolls there (clamped) at an even pace; 0 seconds or less jumps.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    bool isDragging() const { return tracking_; }
    bool isMoving() const { return gliding_ || animating_; }

    // Whether the view's own listener swallows the touches it claims (default true).
    void setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }
    bool isSwallowTouches() const { return listener_->isSwallowTouches(); }
    // Off: the view's own listener takes no touches (forwarded touches still work).
    void setTouchEnabled(bool enabled) { listener_->setEnabled(enabled); }
    bool isTouchEnabled() const { return listener_->isEnabled(); }

    // Content outside the view rectangle is not drawn (default true).
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isClippingToBounds() const { return clipping_; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    // A touch that begins inside the visible view rectangle is claimed, unless one is already followed.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Forgets the current touch: it scrolls no further and nothing glides after it.
    virtual void abandonTouch();
    bool isFollowing(const Touch* touch) const { return tracking_ && touch && touch->getId() == touchId_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const VisitState& parent) override;

protected:
    // Runs after every change of the content offset; subclasses lay out, then notify the delegate.
    virtual void didScroll();
    // How far the followed touch has strayed from where it began, in window points.
    float touchTravel() const { return travel_; }
    // Whether the touch began while the content was still moving (such a touch only stops it).
    bool touchStoppedMotion() const { return stoppedMotion_; }

private:
    Vec2 clamp(Vec2 offset) const;
    // Moves the container (clamped) and notifies; returns false when the clamp left it where it was.
    bool moveContainer(Vec2 offset);
    // Drags the content with the followed touch.
    void follow(const Touch& touch);
    void stopMotion();
    void step(float dt);
    void startStepping();
    bool onStageAndVisible() const;

    ScrollDirection direction_ = ScrollDirection::Vertical;
    RefPtr<Node> container_;
    RefPtr<TouchListener> listener_;
    DelegatePtr<ScrollViewDelegate> delegate_;
    bool clipping_ = true;

    bool tracking_ = false;
    int touchId_ = 0;
    Vec2 touchStart_, lastLocal_;
    float travel_ = 0;
    bool stoppedMotion_ = false;
    Vec2 pendingDrag_, velocity_;

    bool gliding_ = false;
    bool animating_ = false;
    Vec2 animationFrom_, animationTo_;
    float animationElapsed_ = 0, animationDuration_ = 0;
};

}  // namespace engine
