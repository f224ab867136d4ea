/*
 * Shows the photo pop-up: it photographs the screen, fits the picture into a frame and passes
 * button presses on to PrintScreenManager. open() adds a single view to the pop-up layer, onRun
 * builds it around the fresh picture, and the touch handlers act when a button is released. The
 * manager answers later through the static showFailed and showWritten, which look the open pop-up
 * up again instead of keeping a pointer, since the player may have closed it meanwhile. The effect
 * layer is hidden shortly after the start and shown again on exit.
 */
#include "styling/PrintScreenView.h"

#include "app/effects/EffectManager.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/render/RenderCanvas.h"
#include "engine/ui/Sprite.h"
#include "styling/PrintScreenManager.h"

using namespace engine;

namespace {
// Node names in the frame, also compared in onTouchEnded. The order matters where buttons overlap:
// the first one hit wins.
const char* const kButtons[] = {"close", "email", "photo"};
constexpr int kFailedShakeTag = 0x5e11;
}  // namespace

PrintScreenView* PrintScreenView::getOpen() {
    for (Node* child : UiLayer::getInstance()->getChildren())
        if (auto* view = dynamic_cast<PrintScreenView*>(child)) return view;
    return nullptr;
}

// HOST_EMAIL marks the mail button, any other action the photo button. With no pop-up open the
// answer is dropped.
void PrintScreenView::showFailed(int action) {
    PrintScreenView* view = getOpen();
    Node* frame = view ? view->getUINode() : nullptr;
    Node* button =
        frame ? frame->findDescendantByName(action == PrintScreenManager::HOST_EMAIL ? "email" : "photo")
              : nullptr;
    if (!button) return;
    // A second failure may arrive during the first shake: two shakes would fight over the
    // rotation, and one stopped midway would leave the button tilted.
    button->stopActionByTag(kFailedShakeTag);
    button->setRotation(0);
    button->setOpacity(kFailedOpacity);
    // A head shake, the one word every child reads.
    Action* shake = Sequence::create({RotateTo::create(0.06, -12), RotateTo::create(0.12, 12),
                                      RotateTo::create(0.12, -12), RotateTo::create(0.12, 12),
                                      RotateTo::create(0.06, 0)});
    // The shake lasts 0.48 s and ends upright; the dimming stays until showWritten, and the button
    // can still be pressed to try again.
    shake->setTag(kFailedShakeTag);
    button->runAction(shake);
}

void PrintScreenView::showWritten() {
    PrintScreenView* view = getOpen();
    Node* frame = view ? view->getUINode() : nullptr;
    // Both buttons recover, because saving and mailing use the same written file.
    for (const char* name : {"email", "photo"})
        if (Node* button = frame ? frame->findDescendantByName(name) : nullptr) button->setOpacity(255);
}

bool PrintScreenView::open() {
    // A second pop-up would photograph the first and take its picture away.
    if (getOpen()) return false;
    UiLayer::getInstance()->addHideBannerUI(PrintScreenView::create());
    return true;
}

void PrintScreenView::onRun() {
    EffectManager::getInstance()->addPrintScreen();
    runAction(Sequence::create(
        {DelayTime::create(0.2), CallFunc::create([] { EffectLayer::getInstance()->setVisible(false); })}));
    SoundManager::getInstance()->onPlayEffect("printscreen/xiangji.mp3");

    Size win = Director::getInstance()->getWinSize();
    if (Sprite* backdrop = Sprite::create("printscreen/printscreen_alpha_bg.png")) {
        backdrop->setPosition(win.width / 2, win.height / 2);
        backdrop->setScale(ScreenManager::getInstance()->getScreenBigScale(680, 1024));
        addChild(backdrop);
    }
    Node* frame =
        ReaderManager::getNodeFromStudio("printscreen/printscreen.csb", ALIGN_CENTER, SCALE_FULL, 680, 1024);
    if (!frame) return;
    setUINode(frame);
    addChild(frame);

    // Taken now, before the pop-up is in the pop-up layer: the picture is the screen without it.
    RenderCanvas* picture = PrintScreenManager::getInstance()->printScreen();
    Node* holder = frame->findDescendantByName("png");
    Node* core = frame->findDescendantByName("core");
    if (picture && holder && core && win.width > 0 && win.height > 0) {
        // Holds the canvas while it changes parents, as leaving the old pop-up drops that parent's
        // reference.
        RefPtr<RenderCanvas> keep(picture);
        picture->removeFromParent(false);  // it may still hang in an earlier pop-up
        Size place = holder->getContentSize(), opening = core->getContentSize();
        picture->setPosition(place.width / 2, place.height / 2);
        // Scales the window-sized picture to the opening, each axis on its own. A core 500 wide at
        // scale 0.8 in a window 1000 wide gives 400 / 1000 = 0.4.
        picture->setScale(opening.width * core->getScaleX() / win.width,
                          opening.height * core->getScaleY() / win.height);
        holder->addChild(picture);
    }
    keepButtonsUndistorted(frame);
}

// The frame may be stretched differently across and up, which would distort its buttons. The axis
// with the larger scale is reduced to match the other: with sx 0.9 and sy 1.2 the button gets
// scaleY 0.75, and 1.2 × 0.75 = 0.9. The result replaces the button's own scale on that axis.
void PrintScreenView::keepButtonsUndistorted(Node* frame) {
    float sx = frame->getScaleX(), sy = frame->getScaleY();
    // Both scales serve as divisors below, so zero must not get through.
    if (sx <= 0 || sy <= 0) return;
    for (const char* name : kButtons) {
        Node* button = frame->findDescendantByName(name);
        if (!button) continue;
        if (sx <= sy)
            button->setScaleY(sx / sy);
        else
            button->setScaleX(sy / sx);
    }
}

void PrintScreenView::onEnter() {
    // Kept in a member because onExit needs the same listener to remove it.
    listener_ = createTouchListener();
    Director::getInstance()->getEventDispatcher().addListenerWithFixedPriority(listener_.get(),
                                                                               kTouchPriority, this);
    // No effect schedule: skip BaseView's entering.
    Node::onEnter();
}

void PrintScreenView::onExit() {
    Director::getInstance()->getEventDispatcher().removeListener(listener_.get());
    listener_.reset();
    // Undoes the hiding from onRun, however the pop-up came to leave the stage.
    EffectLayer::getInstance()->setVisible(true);
    Node::onExit();
}

bool PrintScreenView::onTouchBegan(Touch* touch, Event*) {
    // Forgets the previous press, so a touch that starts beside the buttons cannot release an
    // earlier one.
    setClickNode(nullptr);
    if (Node* frame = getUINode())
        for (const char* name : kButtons) {
            Node* button = frame->findDescendantByName(name);
            if (button && getIsClickNode(button, touch->getLocation())) {
                setClickNode(button);
                break;
            }
        }
    // Claims the touch even when no button was hit; which button counts is settled on release.
    return true;
}

void PrintScreenView::onTouchEnded(Touch* touch, Event*) {
    Node* button = getReleasedClickNode(touch);
    if (!button) return;
    const std::string& name = button->getName();
    // Mailing and saving leave the pop-up open, so that the manager can show the outcome on its
    // buttons.
    if (name == "email") PrintScreenManager::getInstance()->sendEmailPrintScreen();
    if (name == "photo") PrintScreenManager::getInstance()->savePrintScreen();
    // Stands last because removing the view may free it, together with the button that `name`
    // refers to.
    if (name == "close") UiLayer::getInstance()->removeHideBannerUI(this);
}
