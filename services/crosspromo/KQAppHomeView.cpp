/*
 * Runs a badge strip on three timers hung on actions: the app column grows in once, one random app
 * then tilts at intervals, and the "gundong" pictures take turns. The timers look their nodes up
 * by name on each round instead of keeping pointers. A touch is claimed in onTouchBegan only when
 * it lands on the button or an app slot, and onTouchEnded acts on the node remembered there.
 */
#include "services/crosspromo/KQAppHomeView.h"

#include <cstdlib>

#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"
#include "services/KQAppManager.h"

using namespace engine;

void KQAppHomeView::onRun() {
    Node* ui = addUINode("kqad/kqad_shuping/kqad_app_home.csb", ALIGN_LEFT_BOTTOM, SCALE_SMALL);
    if (!ui) return;
    setWordsPicture(ui->getChildByName("app_btn"), "kqad/kqad_shuping/app_home");
    Node* app = ui->getChildByName("app");
    addApp(app, true, 0);
    if (app) {
        float scaleX = app->getScaleX();
        app->setScaleY(0);
        // Only the height was set to zero, so the column unfolds from a flat line until both axes
        // equal scaleX. The wiggling starts once it is full size, 1.8 s after opening.
        app->runAction(Sequence::create({DelayTime::create(1.5), ScaleTo::create(0.3, scaleX, scaleX),
                                         CallFunc::create([this] { addAction(); })}));
    }
    addGunDongAction();
}

Node* KQAppHomeView::findNode(const std::string& name) const {
    return getUINode() ? getUINode()->getChildByName(name) : nullptr;
}

void KQAppHomeView::addAction() {
    Node* app = findNode("app");
    if (!app || app->getChildren().empty()) return;
    Node* slot = app->getChildren()[std::rand() % app->getChildren().size()];
    // The tilts last 0.8 s and end at 0 degrees, so the slot is left upright; with the 1 s pause a
    // new random slot is picked every 1.8 s.
    slot->runAction(Sequence::create({RotateTo::create(0.1, 10), RotateTo::create(0.3, -10),
                                      RotateTo::create(0.3, 10), RotateTo::create(0.1, 0),
                                      DelayTime::create(1), CallFunc::create([this] { addAction(); })}));
}

void KQAppHomeView::addGunDongAction() {
    if (Node* gunDong = findNode("gundong"); gunDong && !gunDong->getChildren().empty()) {
        // Counting up before showing means the first call shows child 1, followed by 2, 3 and 0.
        gunDongCounter_ = (gunDongCounter_ + 1) % 4;
        const auto& frames = gunDong->getChildren();
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i]->setVisible(int(i) == gunDongCounter_);
    }
    runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([this] { addGunDongAction(); })}));
}

bool KQAppHomeView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* button = findNode("app_btn");
    if (getIsClickNode(button, touch->getLocation())) {
        setClickNode(button);
        return true;
    }
    if (Node* slot = findSlotAt(findNode("app"), touch->getLocation())) {
        setClickNode(slot);
        return true;
    }
    // A miss is not claimed, so it stays available to whatever else listens.
    return false;
}

void KQAppHomeView::onTouchEnded(Touch*, Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    SoundManager::getInstance()->playClickToolDouDou();
    if (clicked == findNode("app_btn")) {
        openAppView();
    } else if (clicked->getParent() && clicked->getParent()->getName() == "app") {
        KQAppManager::getInstance()->clickApp(clicked->getTag());
    }
}
