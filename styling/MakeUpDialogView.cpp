/*
 * Starts the make-up screen once its greeting card has closed.
 */
#include "styling/MakeUpDialogView.h"

#include "styling/MakeUpView.h"

void MakeUpDialogView::onClosed(BaseView* screen) {
    if (auto* makeUp = dynamic_cast<MakeUpView*>(screen)) makeUp->onStart();
}
