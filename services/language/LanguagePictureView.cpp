/*
 * Loads the tree, leaves one language's child visible and turns touches into onClickPicture, which
 * each derived view fills in. onTouchBegan stores the child that was hit and onTouchEnded asks for
 * it back, so the two work as a pair through the click node.
 */
#include "services/language/LanguagePictureView.h"

#include "app/views/ReaderManager.h"
#include "services/language/LanguageManager.h"

using namespace engine;

void LanguagePictureView::onRun() {
    if (Node* ui = ReaderManager::getNodeFromStudio(file_, align_, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    Node* holder = pictures();
    if (!holder) return;
    // Read once per run of the view: a later language change shows only when the view is built
    // again.
    int language = LanguageManager::getInstance()->getCurrentLanguage();
    for (Node* child : holder->getChildren())
        child->setVisible(child->getTag() == language);
}

Node* LanguagePictureView::pictures() const {
    return getUINode() ? getUINode()->getChildByName(holder_) : nullptr;
}

bool LanguagePictureView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(firstChildHit(*this, pictures(), touch->getLocation()));
    return getClickNode() != nullptr;
}

void LanguagePictureView::onTouchEnded(Touch* touch, Event*) {
    // A finger that slid off the picture changed its mind.
    if (getReleasedClickNode(touch)) onClickPicture();
}

// Children are tried in list order, so the earlier one wins where two overlap.
Node* firstChildHit(const BaseView& view, Node* parent, Vec2 point, const std::string& name) {
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren())
        if ((name.empty() || child->getName() == name) && view.getIsClickNode(child, point)) return child;
    return nullptr;
}
