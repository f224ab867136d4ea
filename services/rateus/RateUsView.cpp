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
    // The badge's words in the player's language; English's picture keeps its first name.
    int language = LanguageManager::getInstance()->getCurrentLanguage();
    std::string word = language == LANGUAGE_YINGYU ? "yingwen" : LanguageManager::getLanguageWord(language);
    if (auto* picture = dynamic_cast<Sprite*>(badge()))
        picture->setTexture("rateus/pingjia_" + word + ".png");
}

Node* RateUsView::badge() const {
    return getUINode() ? getUINode()->getChildByName("common") : nullptr;
}

bool RateUsView::onTouchBegan(Touch* touch, Event*) {
    Node* common = badge();
    setClickNode(getIsClickNode(common, touch->getLocation()) ? common : nullptr);
    return getClickNode() != nullptr;
}

void RateUsView::onTouchEnded(Touch* touch, Event*) {
    // Every tap counts, there is no memory of earlier ones.
    Node* released = getReleasedClickNode(touch);
    if (!released || released != badge()) return;
    // Rating leaves the game for its store page: a grown-up's step.
    ParentalGate::guard([] {
        SDKManager::onCommon();
        KQRateUsManager::getInstance()->onClickRateUsHttp();
    });
}
