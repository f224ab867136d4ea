/*
 * Builds the title screen from two studio scenes and starts it in timed steps: the foreground is
 * built hidden, shown with its timeline after 1.5 s, and given its endless title and start button
 * motions another 1.5 s later. A press only stores a button in the click slot; the action waits
 * for the release and needs the finger to be still on that button. Start closes the view to
 * further presses and changes to the map under the curtain, while the album button leaves the view
 * open. Both buttons are looked up by name in the foreground whenever they are needed, so a
 * missing scene or child gives null.
 */
#include "app/screens/HomeView.h"

#include "app/effects/EffectManager.h"
#include "app/layers/EffectLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "services/crosspromo/KQAppHomeView.h"
#include "services/language/LanguagePaoPaoView.h"
#include "services/privacy/YinSiZhengCeShuPingView.h"
#include "services/rateus/RateUsView.h"
#include "state/album/AlbumView.h"

using namespace engine;

namespace {
// The design height of the floor's back edge, at the skirting board: the foreground meets the
// background there, so that on a tall window the toys stand on the floor, not on the wall.
constexpr float kFloorY = 300;
}  // namespace

void HomeView::onRun() {
    if (Node* background =
            ReaderManager::getNodeFromStudio("kaichang_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* ui = ReaderManager::getNodeFromStudio("kaichang.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
        // While the foreground is hidden its buttons fail the ancestor test in getIsClickNode, so
        // neither can be pressed before onStart shows it.
        ui->setVisible(false);
        ReaderManager::standOn(ui, kFloorY, 680, 1024);
    }
    // The small views of the publisher services, in this order (later ones are asked first for touches).
    if (KQAppHomeView* strip = KQAppHomeView::create()) addChild(strip);
    if (RateUsView* rateUs = RateUsView::create()) addChild(rateUs);
    if (YinSiZhengCeShuPingView* privacy = YinSiZhengCeShuPingView::create()) addChild(privacy);
    if (LanguagePaoPaoView* bubble = LanguagePaoPaoView::create()) {
        addChild(bubble);
        // Placed as the foreground is, so that it keeps above the panda's head.
        ReaderManager::standOn(bubble->getUINode(), kFloorY, 680, 1024);
    }
    runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([this] { onStart(); })}));
}

void HomeView::onStart() {
    if (Node* ui = getUINode()) {
        ui->setVisible(true);
        if (Action* timeline = ReaderManager::getActionFromStudio("kaichang.csb", false))
            ui->runAction(timeline);
    }
    runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([this] { addAnimate(); })}));
}

Node* HomeView::startButton() const {
    return getUINode() ? getUINode()->getChildByName("start") : nullptr;
}

Node* HomeView::albumButton() const {
    return getUINode() ? getUINode()->getChildByName("album") : nullptr;
}

void HomeView::addAnimate() {
    Node* ui = getUINode();
    if (!ui) return;
    if (Node* title = ui->getChildByName("title")) {
        // One cycle takes 5.4 s: 5 s of rest and 0.4 s of swing. The angles are absolute and the
        // last is 0, so the tilt does not add up over the cycles.
        title->runAction(
            RepeatForever::create(Sequence::create({DelayTime::create(5), RotateTo::create(0.1, -20),
                                                    RotateTo::create(0.2, 20), RotateTo::create(0.1, 0)})));
    }
    if (Node* start = startButton())
        start->runAction(
            RepeatForever::create(Sequence::create({ScaleTo::create(0.5, 0.8f), ScaleTo::create(0.5, 1)})));
}

HintAction HomeView::getNextAction() {
    return HintAction::tap(startButton());
}

bool HomeView::onTouchBegan(Touch* touch, Event*) {
    // Cleared before any test, so a press on empty space leaves no button of an earlier press in
    // the slot.
    setClickNode(nullptr);
    // Closed once start has been released: during the 1.25 s before the change no second press can
    // start another change or open the album.
    if (getIsClose()) return false;
    // Start is asked first and wins where the two boxes overlap; a null button simply fails the
    // hit test.
    for (Node* button : {startButton(), albumButton()})
        if (getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            return true;
        }
    return false;
}

void HomeView::onTouchEnded(Touch* touch, Event*) {
    Node* released = getReleasedClickNode(touch);
    // The null test matters: a press that slid off gives null, and so does albumButton() when the
    // scene has no such child, so comparing alone would open the album.
    if (released && released == albumButton()) {
        SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        AlbumView::open();
        return;
    }
    if (!released || released != startButton()) return;
    setIsClose(true);
    onClickStart();
}

void HomeView::onClickStart() {
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    Node* start = startButton();
    if (!start) return;
    EffectLayer::getInstance()->addParticle("home_start.plist", start);
    EffectManager::getInstance()->playToFlatToInit(start, 1, 1);
    // The 1.25 s leave time for the particles and the button's effect before the old screen goes.
    // The callback captures nothing, so it does not depend on this view.
    start->runAction(Sequence::create({DelayTime::create(1.25), CallFunc::create([] {
                                           ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
                                       })}));
}
