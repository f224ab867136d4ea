/*
 * Builds a settings button with a fan of further buttons and moves the parts with actions as the
 * fan opens, the screen changes or a tool is dragged. The fan buttons share one menu and are
 * placed relative to it, the next button has its own menu, and the cross-promotion button is a
 * direct child in layer coordinates, so sliding the bar moves three nodes. Visibility carries
 * state: a showing close button means an open fan. changeScene() reads the scene number from the
 * screen manager, so that must be set before the call.
 */
#include "app/layers/ButtonLayer.h"

#include <algorithm>
#include <cmath>

#include "app/effects/EffectManager.h"
#include "app/layers/EffectLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/sound/SoundManager.h"
#include "app/views/FreeSpots.h"
#include "app/views/SharedNode.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "services/ParentalGate.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// The next button pulses between 0.8 and this many times its size.
constexpr float kPulse = 1.2f;
constexpr double kFanSeconds = 0.3;
constexpr double kSlideSeconds = 0.3;
constexpr float kSlideAway = 200;

void click() {
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
}
}  // namespace

ButtonLayer* ButtonLayer::getInstance() {
    return sharedNode<ButtonLayer>();
}

bool ButtonLayer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    onRun();
    return true;
}

MenuItem* ButtonLayer::makeButton(const char* picture, void (ButtonLayer::*action)(Node*)) {
    MenuCallback tapped = [this, action](MenuItem* sender) { (this->*action)(sender); };
    // A missing picture (reported by the resource look-up) leaves an empty, still working button.
    MenuItem* button = MenuItemImage::create(picture, picture, tapped);
    if (!button) {
        button = engine::create<MenuItem>();
        button->setCallback(tapped);
    }
    button->setScale(scale);
    button->setPosition(0, 0);
    return button;
}

void ButtonLayer::onRun() {
    auto* screens = ScreenManager::getInstance();
    // Must be set before the first makeButton(), which scales each button by it.
    scale = screens->getScreenSmallScale(680, 1024);
    setOnButton = makeButton("mainbtn_set_on.png", &ButtonLayer::onSetOn);
    setOffButton = makeButton("mainbtn_set_off.png", &ButtonLayer::onSetOff);
    homeButton = makeButton("mainbtn_home.png", &ButtonLayer::onHome);
    // The picture shows the present state and the tap reverses it, so the music-on button calls
    // onMusicOff() and the other onMusicOn().
    musicOnButton = makeButton("mainbtn_music_on.png", &ButtonLayer::onMusicOff);
    musicOffButton = makeButton("mainbtn_music_off.png", &ButtonLayer::onMusicOn);
    nextButton = makeButton("mainbtn_next.png", &ButtonLayer::onNext);
    saveButton = makeButton("mainbtn_save.png", &ButtonLayer::onSave);
    commonButton = makeButton("mainbtn_common.png", &ButtonLayer::onCommon);
    mapButton = makeButton("mainbtn_map.png", &ButtonLayer::onMap);

    // The fan starts closed: only the settings button shows until the first opening.
    for (auto* b : {setOffButton.get(), homeButton.get(), musicOnButton.get(), musicOffButton.get(),
                    saveButton.get(), commonButton.get()})
        b->setVisible(false);

    mainMenu = Menu::create();
    // The settings button is added last, so it covers the others where they lie stacked at the
    // menu's origin.
    for (auto* b : {homeButton.get(), musicOnButton.get(), musicOffButton.get(), saveButton.get(),
                    commonButton.get(), mapButton.get(), setOffButton.get(), setOnButton.get()})
        mainMenu->addChild(b);
    mainMenu->setPosition(0, 0);
    addChild(mainMenu.get());
    nextMenu = Menu::create();
    nextMenu->addChild(nextButton.get());
    nextMenu->setPosition(0, 0);
    addChild(nextMenu.get());

    Director* director = Director::getInstance();
    Size win = director->getWinSize();
    Rect safe = director->getSafeAreaRect();
    // Height cut off at the top by the safe area: in a 1000-high window with a safe area from y 20
    // and 940 high, 1000 - 960 = 40.
    float top = std::trunc(win.height - (safe.minY() + safe.size.height));
    float y0 = win.height -
               (top + 0.5f * homeButton->getContentSize().height * screens->getScreenBigScale(680, 1024));

    // The next button pulses up to 1.2 times its size: at its largest it still keeps a margin from
    // the window's edge and the safe area's top.
    float nextScale = nextButton->getScaleX();
    Size next = nextButton->getContentSize();
    // Takes the lower of the bar's row and the highest spot that fits: for a picture 100 high at
    // scale 0.5, the centre stays at least (60 + 10) * 0.5 = 35 points under the safe top.
    float nextY = std::min(y0, win.height - top - (next.height * 0.5f * kPulse + margin) * nextScale);
    nextButton->setPosition(win.width - (next.width * 0.5f * kPulse + margin) * nextScale, nextY);
    nextButton->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(1.5, 0.8f * nextScale), ScaleTo::create(1.5, kPulse * nextScale)})));

    barHome = {(setOnButton->getContentSize().width * 0.5f + margin) * scale, y0};
    mainMenu->setPosition(barHome);

    zhuAnNiu = KQAppZhuAnNiuView::create();
    addChild(zhuAnNiu.get());

    // Comes after the buttons, barHome and the cross-promotion view exist, since the closing
    // animation uses them.
    onSetOff(nullptr);
    if (SoundManager::getInstance()->getSoundFlag())
        onMusicOn(nullptr);
    else
        onMusicOff(nullptr);
}

void ButtonLayer::onEnter() {
    // Entering again keeps a listener that is still registered, so one tap does not close the fan
    // twice.
    if (!listener_ || !listener_->isRegistered()) {
        listener_ = TouchListener::create();
        listener_->setSwallowTouches(true);
        // With the fan open a tap anywhere closes it and reaches nothing else.
        listener_->onTouchBegan = [this](Touch*, Event*) { return isVisible() && setOffButton->isVisible(); };
        listener_->onTouchEnded = [this](Touch*, Event*) { onSetOff(nullptr); };
        listener_->onTouchCancelled = listener_->onTouchEnded;
        Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(listener_.get(),
                                                                                        this);
    }
    Node::onEnter();
}

std::vector<Rect> ButtonLayer::getHudBoxes() const {
    std::vector<Rect> boxes;
    if (!isVisible()) return boxes;
    for (Node* menu : {mainMenu.get(), nextMenu.get()})
        if (menu && menu->isVisible())
            for (Node* button : menu->getChildren())
                if (auto box = button->isVisible() ? windowBounds(button) : std::nullopt) {
                    // The pulsing next button counts at its largest.
                    float grow = button == nextButton.get() ? kPulse * scale / button->getScaleX() : 1;
                    // With the bar at scale 0.5 and the button at 0.4 in mid-pulse, grow is 1.2 *
                    // 0.5 / 0.4 = 1.5, so a box 40 wide counts as 60 around the same centre.
                    // Layouts thus do not depend on the moment of asking.
                    Size size{box->size.width * grow, box->size.height * grow};
                    boxes.push_back({box->midX() - size.width / 2, box->midY() - size.height / 2, size.width,
                                     size.height});
                }
    if (auto box = windowBounds(zhuAnNiu.get())) boxes.push_back(*box);
    return boxes;
}

// ---- fan ----

void ButtonLayer::fanMove(Node* button, Vec2 target, float angle, bool opening, bool hideAfter) {
    // Drops a movement still under way, including its pending hide, which could otherwise make a
    // button vanish after the fan has been reopened.
    button->stopAllActions();
    ActionInterval* move = MoveTo::create(kFanSeconds, target);
    // Opening overshoots the target and settles; closing first swings back a little. The turn runs
    // alongside for 0.3 s, then 0.1 s straightens the button, so a hide comes after 0.4 s.
    move = opening ? static_cast<ActionInterval*>(EaseBackOut::create(move)) : EaseBackIn::create(move);
    std::vector<FiniteTimeAction*> steps{Spawn::create({move, RotateTo::create(kFanSeconds, angle)}),
                                         RotateTo::create(0.1, 0)};
    if (hideAfter) steps.push_back(Hide::create());
    button->runAction(Sequence::create(steps));
}

int ButtonLayer::crossPromotionSteps(bool opening) const {
    bool map = mapButton->isVisible();
    // Rows below the settings button. Open, music, save, common and map take rows 1 to 4, leaving
    // row 5, or row 4 without the map. Closed, only the map may stay in row 1, leaving 2 or 1.
    // With rows of 60 points, the open position with the map is 5 * 60 + 20 = 320 below barHome.
    return opening ? (map ? 5 : 4) : (map ? 2 : 1);
}

void ButtonLayer::onSetOn(Node*) {
    click();
    Vec2 origin;
    float stepX = (setOnButton->getContentSize().width + margin) * scale;
    float stepY = (setOnButton->getContentSize().height + margin) * scale;

    setOnButton->stopAllActions();
    setOnButton->runAction(
        Sequence::create({RotateTo::create(0.15, 60), RotateTo::create(0.15, 0), Hide::create()}));
    setOffButton->stopAllActions();
    setOffButton->runAction(Sequence::create({DelayTime::create(0.3), Show::create()}));

    homeButton->setVisible(true);
    fanMove(homeButton.get(), origin + Vec2(stepX, 0), 60, true, false);
    showMusicButtons();
    fanMove(musicOnButton.get(), origin - Vec2(0, stepY), -60, true, false);
    fanMove(musicOffButton.get(), origin - Vec2(0, stepY), -60, true, false);
    saveButton->setVisible(true);
    fanMove(saveButton.get(), origin - Vec2(0, 2 * stepY), -60, true, false);
    commonButton->setVisible(true);
    fanMove(commonButton.get(), origin - Vec2(0, 3 * stepY), -60, true, false);
    fanMove(mapButton.get(), origin - Vec2(0, 4 * stepY), -60, true, false);
    fanMove(zhuAnNiu.get(), barHome - Vec2(0, crossPromotionSteps(true) * stepY + 20), -60, true, false);
}

void ButtonLayer::onSetOff(Node* sender) {
    if (sender) click();
    Vec2 origin;
    float stepY = (setOnButton->getContentSize().height + margin) * scale;

    setOnButton->stopAllActions();
    setOnButton->runAction(Sequence::create({DelayTime::create(0.3), Show::create()}));
    setOffButton->stopAllActions();
    setOffButton->runAction(
        Sequence::create({RotateTo::create(0.15, 60), RotateTo::create(0.15, 0), Hide::create()}));

    fanMove(homeButton.get(), origin, 60, false, true);
    for (auto* b : {musicOnButton.get(), musicOffButton.get(), saveButton.get(), commonButton.get()})
        fanMove(b, origin, -60, false, true);
    // The map button stays out when the fan closes, one row below the settings button, and keeps
    // whatever visibility changeScene() gave it.
    fanMove(mapButton.get(), origin - Vec2(0, stepY), -60, false, false);
    fanMove(zhuAnNiu.get(), barHome - Vec2(0, crossPromotionSteps(false) * stepY + 20), -60, false, false);
}

// ---- configuration ----

void ButtonLayer::changeScene() {
    int scene = ScreenManager::getInstance()->currentScene;
    bool shown = scene != SCENE_LOGO && scene != SCENE_HOME && scene != SCENE_NO_SCREEN;
    setVisible(shown);
    if (shown) {
        // Set directly rather than through setNextVisible(), so a screen change brings no sparkle
        // or chime.
        nextButton->setVisible(scene != SCENE_MAP && scene != SCENE_SHOW);
        mapButton->setVisible(scene != SCENE_MAP);
    }
    // Last, because the closing position of the cross-promotion button depends on the map button's
    // visibility set above.
    onSetOff(nullptr);
}

void ButtonLayer::setNextVisible(bool visible) {
    if (nextButton->isVisible() && visible) return;
    nextButton->setVisible(visible);
    if (!visible) return;
    EffectLayer::getInstance()->addParticle("xiaoxing.plist", nextButton.get());
    SoundManager::getInstance()->onPlayEffect("lingling.mp3");
}

// ---- actions ----

void ButtonLayer::squash(Node* button) {
    EffectManager::getInstance()->playToFlatToInit(button, scale, scale);
}

void ButtonLayer::onHome(Node*) {
    onSetOff(nullptr);
    ScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    click();
}

void ButtonLayer::onMap(Node*) {
    onSetOff(nullptr);
    ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    click();
}

void ButtonLayer::onNext(Node*) {
    click();
    auto* screens = ScreenManager::getInstance();
    switch (screens->currentScene) {
        case SCENE_MAKEDOLL_SELECT:
        case SCENE_MAKEDOLL_CAIQIE:
        case SCENE_MAKEDOLL_FENGXIAN:
        case SCENE_MAKEDOLL_MIANHUA:
        case SCENE_MAKEDOLL_TANMIANHUA:
        case SCENE_BATE:
            // These steps rely on the scene numbers: the screen that follows must have the next
            // value, so a scene inserted among them changes the route.
            screens->changeScene(screens->currentScene + 1, false);
            break;
        default:
            screens->changeScene(SCENE_MAP, true);
            break;
    }
}

std::function<void()>& ButtonLayer::saveAction() {
    // A local static is built on first use, so setSaveAction() works before the layer exists.
    static std::function<void()> action;
    return action;
}

void ButtonLayer::onSave(Node*) {
    if (saveAction()) saveAction()();
    click();
    squash(saveButton.get());
}

void ButtonLayer::onCommon(Node*) {
    // The host's comment action leaves the game.
    ParentalGate::guard([] { SDKManager::showCommon(); });
    click();
    squash(commonButton.get());
}

void ButtonLayer::showMusicButtons() {
    bool sound = SoundManager::getInstance()->getSoundFlag();
    musicOnButton->setVisible(sound);
    musicOffButton->setVisible(!sound);
}

void ButtonLayer::onMusicOff(Node* sender) {
    if (sender) click();
    // The sound manager goes first, since showMusicButtons() reads its flag to choose the button.
    // The squash then plays on the button that has taken the tapped one's place.
    SoundManager::getInstance()->onStopSound();
    showMusicButtons();
    squash(musicOffButton.get());
}

void ButtonLayer::onMusicOn(Node* sender) {
    if (sender) click();
    SoundManager::getInstance()->onPlaySound();
    showMusicButtons();
    squash(musicOnButton.get());
}

// ---- drag slide ----

void ButtonLayer::slideBar(float away) {
    auto slide = [](Node* node, Vec2 to) {
        // Stops the menus' own slides; the fan and the pulse run on the buttons inside them and go
        // on.
        node->stopAllActions();
        node->runAction(MoveTo::create(kSlideSeconds, to));
    };
    // Targets are counted from the home positions, so repeated calls do not add up. At scale 0.5 a
    // drag moves the left part 100 points left and the next button 100 right, while the
    // cross-promotion button keeps its height, which depends on the fan.
    slide(mainMenu.get(), barHome - Vec2(away, 0));
    slide(nextMenu.get(), {away, 0});
    slide(zhuAnNiu.get(), {barHome.x - away, zhuAnNiu->getPositionY()});
}

void ButtonLayer::onDropStartAction() {
    slideBar(kSlideAway * scale);
}

void ButtonLayer::onDropEndAction() {
    slideBar(0);
}
