/*
 * Runs the language picker from touch to scene change. onTouchBegan stores the close button or the
 * language button under the finger, and onTouchEnded either removes the pop-up or passes the
 * button's tag to onChoose as the language id. The closing flag then keeps later touches from
 * choosing anything.
 */
#include "services/language/LanguageView.h"

#include "app/layers/EffectLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/SceneIds.h"
#include "app/screens/ScreenManager.h"
#include "app/views/ReaderManager.h"
#include "services/language/LanguageManager.h"
#include "services/language/LanguagePictureView.h"

using namespace engine;

void LanguageView::onRun() {
    addGrayLayer();
    if (Node* ui =
            ReaderManager::getNodeFromStudio("language/language.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
}

void LanguageView::onEnter() {
    EffectLayer::getInstance()->setVisible(false);
    SUIView::onEnter();
}

void LanguageView::onExit() {
    EffectLayer::getInstance()->setVisible(true);
    SUIView::onExit();
}

bool LanguageView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    // The click node was cleared just above, so a touch during closing is swallowed without
    // keeping an earlier button.
    if (getIsClose()) return true;  // modal until it is gone
    Node* ui = getUINode();
    if (!ui) return true;
    Vec2 at = touch->getLocation();
    Node* close = ui->getChildByName("close");
    setClickNode(getIsClickNode(close, at) ? close : firstChildHit(*this, ui, at, "language"));
    return true;
}

void LanguageView::onTouchEnded(Touch* touch, Event*) {
    Node* clicked = getReleasedClickNode(touch);
    if (!clicked) return;
    if (clicked->getName() == "close")
        UiLayer::getInstance()->removeSUINode(this, ADD_UI_SCALE, {});
    else
        onChoose(clicked->getTag());
}

void LanguageView::onChoose(int language) {
    // The first choice wins: the picker stays on screen until the curtain clears the pop-up layer,
    // and a second tap meanwhile would start the change again.
    setIsClose(true);
    // Set before the scene change is requested, so the new home screen cannot be built with the
    // old language.
    LanguageManager::getInstance()->setCurrentLanguage(language);
    ScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    LanguageManager::getInstance()->setIsXiuGai(true);
}
