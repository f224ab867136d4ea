#include "workshop/DollDressUpView.h"

#include <string>

#include "app/layers/ButtonLayer.h"
#include "app/views/FreeSpots.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/render/RenderCanvas.h"
#include "engine/ui/Sprite.h"
#include "state/DataManager.h"
#include "state/album/AlbumStore.h"
#include "workshop/pattern/PlayedPattern.h"

using namespace engine;

namespace {
// The design height of the toy's feet, on the stage's disc drawn in the background.
constexpr float kStageY = 224;
}  // namespace

void DollDressUpView::onSaveLook() {
    DataManager* play = DataManager::getInstance();
    RefPtr<RenderCanvas> before(play->getSaveDoll());  // held, so a new picture has another address
    onSaveDoll();
    // The finished toy goes into the child's album, with what its sewing pattern needs; without a
    // new picture (nothing to draw with) the last toy's is not kept again.
    RenderCanvas* doll = play->getSaveDoll();
    if (doll && doll != before.get()) album::keepToy(doll->newImage(), pattern::choicesFromPlay());
}

void DollDressUpView::onRun() {
    if (Node* background = ReaderManager::getNodeFromStudio("2_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1024)) {
        setUIBgNode(background);
        addChild(background);
    }
    DataManager* data = DataManager::getInstance();
    std::string file = "2_" + std::to_string(data->getSelectDoll()) + ".csb";
    if (Node* ui = ReaderManager::getActionNodeFromStudio(file, ALIGN_CENTER, SCALE_SMALL, true, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
        ReaderManager::standOn(ui, kStageY, 680, 1024);
    }
    // Every visit starts from the toy's own colour, undressed; the face keeps what stuffing chose.
    data->setDollDressYanSe(8);
    data->setDollDressHuaWen(0);
    data->setDollDressYiFu(0);
    data->setDollDressZhuangShi(0);
    addDollBiZi(false);
    addDollHuaWen(false);
    addDollYanJing(false);
    addDollYanSe(false);
    addDollYiFu(false);
    addDollZhuangShi(false);
    addDollZuiBa(false);
    runAction(Sequence::create({DelayTime::create(1.5), CallFunc::create([this] {
                                    addSUINode(DollDressUpDialogView::create(), ADD_UI_SCALE);
                                })}));
}

void DollDressUpView::onStart() {
    DollDressUpToolView* tray = DollDressUpToolView::create();
    DollDressUpListView* strip = DollDressUpListView::create();
    toolView = tray;
    listView = strip;
    tray->setListView(strip);
    // Before the tools pop in from nothing: the column of tools keeps between the list along the
    // bottom and the bar's next button.
    if (Node* tools = tray->getUINode(); tools && strip->getUINode())
        keepClear(tools, tools->findDescendantByName("tool1"), ButtonLayer::getInstance()->getHudBoxes(),
                  {windowBounds(strip->getUINode()->findDescendantByName("bg")).value_or(Rect{})}, 1, 12);
    addChild(tray);
    addChild(strip);
    strip->setVisible(false);
}

void DollDressUpDialogView::onClosed(BaseView* screen) {
    // The card can reach the tray and strip only through its screen, so closing it over another
    // kind of screen starts nothing.
    if (auto* dressUp = dynamic_cast<DollDressUpView*>(screen)) dressUp->onStart();
}
