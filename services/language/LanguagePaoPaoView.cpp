/*
 * onClickPicture() puts a newly created language picker on the UI layer.
 */
#include "services/language/LanguagePaoPaoView.h"

#include "app/layers/UiLayer.h"
#include "services/language/LanguageView.h"

void LanguagePaoPaoView::onClickPicture() {
    UiLayer::getInstance()->addSUINode(LanguageView::create(), ADD_UI_SCALE);
}
