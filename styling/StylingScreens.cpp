/*
 * Ties each styling scene number to the view that shows it and gives the button bar its save
 * action. Pressing save while a photo pop-up is open does nothing, because PrintScreenView::open
 * refuses a second one.
 */
#include "styling/StylingScreens.h"

#include "app/layers/ButtonLayer.h"
#include "app/screens/SceneIds.h"
#include "app/screens/ScreenTable.h"
#include "styling/Bate2View.h"
#include "styling/BateView.h"
#include "styling/DressUpView.h"
#include "styling/MakeUpView.h"
#include "styling/PrintScreenView.h"
#include "styling/ShowView.h"

void registerStylingScreens(ScreenTable& table) {
    table.add<BateView>(SCENE_BATE);
    table.add<Bate2View>(SCENE_BATE2);
    table.add<MakeUpView>(SCENE_MAKEUP);
    table.add<DressUpView>(SCENE_DRESSUP);
    table.add<ShowView>(SCENE_SHOW);
    // The bar's save button photographs whichever screen shows it.
    ButtonLayer::setSaveAction([] { PrintScreenView::open(); });
}
