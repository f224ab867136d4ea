#include "services/rateus/RateUsView.h"

#include "app/views/ReaderManager.h"
#include "engine/ui/Sprite.h"
#include "services/KQRateUsManager.h"
#include "services/ParentalGate.h"
#include "services/SDKManager.h"
#include "services/language/LanguageManager.h"

using namespace engine;

void RateUsView::onRun() {
    if (Node* ui = ReaderManager::getActionNodeFromStudio("rateus/rateus.csb", ALIGN_RIGHT_BOTTOM,
                                                          SCALE_SMALL, true, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    // Only Chinese and English have words on the badge; every other language keeps the tree's picture.
    auto* picture = dynamic_cast<Sprite*>(badge());
    int language = LanguageManager::getInstance()->getCurrentLanguage();
    if (picture && language == LANGUAGE_ZHONGWEN) picture->setTexture("rateus/pingjia_zhongwen.png");
    if (picture && language == LANGUAGE_YINGYU) picture->setTexture("rateus/pingjia_yingwen.png");
}

Node* RateUsView::badge() const {
    return getUINode() ? getUINode()->getChildByName("common") : nullptr;
}

bool RateUsView::onTouchBegan(Touch* touch, Event*) {
    Node* common = badge();
    setClickNode(getIsClickNode(common, touch->getLocation()) ? common : nullptr);
    return getClickNode() != nullptr;
}

void RateUsView::onTouchEnded(Touch*, Event*) {
    // Wherever the finger ends; every tap counts, there is no memory of earlier ones.
    if (!getClickNode() || getClickNode() != badge()) return;
    // Rating leaves the game for its store page: a grown-up's step.
    ParentalGate::guard([] {
        SDKManager::onCommon();
        KQRateUsManager::getInstance()->onClickRateUsHttp();
    });
}
