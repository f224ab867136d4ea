/*
 * Runs a drag from press to landing. A wrapped touch listener lets one finger through; onDropBegin
 * builds the copy, puts it in the effect layer and hides the drop node; onDropMove places it under
 * the finger, and onDropEnd starts a flight whose last step removes it and restores the node. The
 * flag dragging_ covers only the time the finger holds the copy, while getDropingView stays set
 * until the landing, so a new drag is refused during the flight. onExit cuts all of this short.
 */
#include "toolkit/DropView.h"

#include "app/layers/ButtonLayer.h"
#include "app/layers/EffectLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/EaseActions.h"
#include "engine/core/EventListener.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/render/RenderCanvas.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
constexpr int kFlyHomeTag = 3201;
constexpr int kCopyZOrder = 100;

float designScale() {
    return ScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

// A new sprite showing what `source` shows: the same texture, size and flips.
Sprite* samePicture(const Sprite* source) {
    Sprite* copy = Sprite::create();
    copy->setTexture(source->getTexture());
    copy->setContentSize(source->getContentSize());
    copy->setFlippedX(source->isFlippedX());
    copy->setFlippedY(source->isFlippedY());
    return copy;
}
}  // namespace

void DropView::forEachYingZi(Node* node, const std::function<void(Node*)>& fn) {
    if (!node || !node->getParent()) return;
    for (Node* sibling : node->getParent()->getChildren())
        if (sibling != node && sibling->getName() == "yingzi" && sibling->getTag() == node->getTag())
            fn(sibling);
}

// ---- one finger at a time ----

TouchListener* DropView::createTouchListener() {
    return followOneFinger(BaseView::createTouchListener());
}

// Wraps the handlers the listener holds at the moment of the call, so a subclass must set its own
// before calling this; a handler assigned afterwards would replace the wrapper and bypass the
// claim.
TouchListener* DropView::followOneFinger(TouchListener* listener) {
    listener->onTouchBegan = [this, began = listener->onTouchBegan](Touch* touch, Event* event) {
        // The claim is tested first, so the view's own handler never runs for a second finger. A
        // touch that handler turns down is not claimed, which leaves the view free for the next
        // one.
        if (claimedTouch_ || !began || !began(touch, event)) return false;
        claimedTouch_ = touch;
        return true;
    };
    listener->onTouchMoved = [this, moved = listener->onTouchMoved](Touch* touch, Event* event) {
        if (touch == claimedTouch_.get() && moved) moved(touch, event);
    };
    auto finish = [this](const std::function<void(Touch*, Event*)>& handler) {
        return [this, handler](Touch* touch, Event* event) {
            if (touch != claimedTouch_.get()) return;
            // The claim goes before the handler runs, so the view is already free for another
            // touch whatever the handler does.
            claimedTouch_.reset();
            if (handler) handler(touch, event);
        };
    };
    listener->onTouchEnded = finish(listener->onTouchEnded);
    listener->onTouchCancelled = finish(listener->onTouchCancelled);
    return listener;
}

// ---- copies ----

Node* DropView::addReaderDropView(Node* source) {
    // Copies the one node and not its children. The result has no parent yet, so the caller has to
    // add it somewhere.
    if (!source) return nullptr;
    Sprite* copy = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(source)) {
        copy = samePicture(sprite);
        copy->setAnchorPoint(sprite->getAnchorPoint());
    } else if (auto* canvas = dynamic_cast<RenderCanvas*>(source)) {
        // The canvas stores its rows bottom-up; the picture read back is upright.
        Image picture = canvas->newImage();
        copy = Sprite::create();
        copy->setTexture(picture.empty() ? nullptr : Texture::create(picture));
        if (canvas->getSprite()) copy->setAnchorPoint(canvas->getSprite()->getAnchorPoint());
    } else {
        Node* plain = Node::create();
        plain->setAnchorPoint(source->getAnchorPoint());
        plain->setContentSize(source->getContentSize());
        return plain;
    }
    copy->setVisible(source->isVisible());
    copy->setOpacity(source->getOpacity());
    copy->setScale(source->getScaleX(), source->getScaleY());
    copy->setRotation(source->getRotation());
    copy->setPosition(source->getPosition());
    return copy;
}

// ---- the drag ----

bool DropView::onDropBegin(Touch* touch, const std::string& imageName, bool keepVisible, float rotation,
                           float scale, bool) {
    if (getDropingView()) return false;
    Node* dropNode = getDropNode();
    Sprite* copy = nullptr;
    if (imageName.empty()) {
        if (!dropNode) return false;
        if (auto* sprite = dynamic_cast<Sprite*>(dropNode)) {
            copy = samePicture(sprite);
        } else {
            copy = Sprite::create();
            copy->setContentSize(dropNode->getContentSize());
            copy->setAnchorPoint(dropNode->getAnchorPoint());
        }
        copy->setScale(dropNode->getScale());
        // Only direct children are copied; anything nested deeper does not appear in the floating
        // copy.
        for (Node* child : dropNode->getChildren())
            if (Node* childCopy = addReaderDropView(child)) copy->addChild(childCopy);
    } else {
        copy = Sprite::create(imageName);
        if (!copy) return false;
    }

    // Every refusal lies above this point, so a false return leaves the button bar, dragging_ and
    // the drop node untouched.
    ButtonLayer::getInstance()->onDropStartAction();
    SoundManager::getInstance()->onPlayEffect("drop_music.mp3");
    dragging_ = true;

    EffectLayer* layer = EffectLayer::getInstance();
    layer->addChild(copy, kCopyZOrder);
    // The finger holds the copy at 80 % of its width and 20 % of its height, so most of the
    // picture is not under the finger.
    copy->setAnchorPoint({0.8f, 0.2f});
    copy->setName("drop_view");
    copy->setPosition(layer->convertToNodeSpace(touch->getLocation()));
    copy->setScale(copy->getScaleX() * designScale(), copy->getScaleY() * designScale());
    // Read after the design scale is applied and before the shrink, as it is the base of both ends
    // of the pop. With a node scale of 0.5, a design scale of 1.2 and `scale` 1.5, s is 0.6: the
    // copy starts at 0.48 and grows to 0.9.
    float s = copy->getScale();
    copy->setScale(s * 0.8f);
    copy->setRotation(rotation + 30);
    copy->runAction(Spawn::create(
        {EaseBackOut::create(ScaleTo::create(0.5, s * scale)), RotateTo::create(0.5, rotation)}));
    setDropingView(copy);

    if (dropNode) {
        dropNode->setVisible(keepVisible);
        if (!keepVisible) forEachYingZi(dropNode, [](Node* shadow) { shadow->setVisible(false); });
    }
    return true;
}

void DropView::onDropMove(Touch* touch) {
    // A copy already flying home is not the finger's any more.
    if (!dragging_) return;
    Node* copy = getDropingView();
    if (!copy || !copy->getParent()) return;
    copy->setPosition(copy->getParent()->convertToNodeSpace(touch->getLocation()));
}

// For a copy 200 wide at x scale 0.5, fx −0.3 gives a tip 30 to the left of the finger. The scale
// is the one at the moment of the call, so the tip shifts while the copy is still popping.
Vec2 DropView::getDropTip(Touch* touch, float fx, float fy) const {
    Vec2 at = touch->getLocation();
    Node* copy = getDropingView();
    if (!copy) return at;
    Size size = copy->getContentSize();
    return at + Vec2(fx * size.width * copy->getScaleX(), fy * size.height * copy->getScaleY());
}

void DropView::onDropEnd(Touch*) {
    // Only a drag that is shown ends: a refused onDropBegin must not turn the copy of the last drag,
    // still flying home, towards the new drop node (its own node would then stay hidden).
    if (!dragging_) return;
    dragging_ = false;
    ButtonLayer::getInstance()->onDropEndAction();
    Node* copy = getDropingView();
    Node* node = getDropNode();
    if (!copy || !copy->getParent() || !node || !node->getParent()) {
        // Nothing to fly (the copy went with the effect layer, or there is no home): finish now.
        if (copy) copy->removeFromParent();
        setDropingView(nullptr);
        restoreDropNode(node);
        return;
    }
    // Node and copy have different parents, so the home position goes through world space into the
    // space MoveTo works in.
    Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
    Vec2 target = copy->getParent()->convertToNodeSpace(world);
    // The view or the node may be gone before the 0.3 s are over, so the landing step holds them
    // weakly and checks each before use.
    WeakRef<DropView> self(this);
    WeakRef<Node> flying(copy), home(node);
    auto land = CallFunc::create([self, flying, home] {
        Node* landed = flying.get();
        if (landed) landed->removeFromParent();
        if (!self) return;
        if (self->getDropingView() == landed) self->setDropingView(nullptr);
        self->restoreDropNode(home.get());
    });
    // The pop started in onDropBegin does not carry this tag and may run on during the flight; it
    // changes scale and rotation, not position.
    copy->stopActionByTag(kFlyHomeTag);
    Action* fly = Sequence::create({MoveTo::create(0.3, target), land});
    fly->setTag(kFlyHomeTag);
    copy->runAction(fly);
}

void DropView::restoreDropNode(Node* node) {
    if (!node) return;
    node->setVisible(true);
    forEachYingZi(node, [](Node* shadow) { shadow->setVisible(true); });
    // Forgotten only if it is still the current drop node, since a new press may have set another
    // one during the flight.
    if (getDropNode() == node) setDropNode(nullptr);
}

void DropView::onExit() {
    claimedTouch_.reset();
    if (Node* copy = getDropingView()) copy->removeFromParent();
    setDropingView(nullptr);
    // Set only if the finger still held the copy; after onDropEnd the bar has already been told,
    // so it is not told twice.
    if (dragging_) {
        dragging_ = false;
        ButtonLayer::getInstance()->onDropEndAction();
    }
    // The node is shown again directly, without waiting for a landing step.
    restoreDropNode(getDropNode());
    BaseView::onExit();
}
