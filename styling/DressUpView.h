#pragma once
// Dress-up (scene 15): the whole girl, with the made-up face, holds the dressed toy. A tray of five
// categories and a strip of choices change her hairstyle, dress, shoes, earrings and necklace; every
// choice goes to the play state and is drawn by the saved-looks rebuilders, so later screens show it.
//
// The node tree "5.csb" holds "girl": the toy places "wawa1" … "wawa4" (one per toy kind), the face
// place "face" (the plain face inside it until a made-up face is saved) and the dress layers.
#include "styling/DressUpListView.h"
#include "styling/DressUpToolView.h"
#include "styling/SaveFaceView.h"
#include "toolkit/ChoiceHint.h"
#include "workshop/MakeDollDialogView.h"

class DressUpView : public SaveFaceView {
public:
    static DressUpView* create() { return engine::create<DressUpView>(); }
    void onRun() override;
    // A category, then one of its choices.
    HintAction getNextAction() override { return getChoiceHint(toolView.get(), listView.get()); }
    // After the greeting: the tray, and the strip, hidden until a category is chosen.
    void onStart();
    // In: the girl's head fills the stage (hair and jewellery); out: the whole girl.
    void onFangDa(bool in);
    // Zooms for the category and fills the strip with it.
    void onAddList(DRESSUP_LIST type);

    DressUpToolView* getToolView() const { return toolView.get(); }
    DressUpListView* getListView() const { return listView.get(); }

private:
    engine::WeakRef<DressUpListView> listView;
    engine::WeakRef<DressUpToolView> toolView;
};

// The greeting card of the dress-up screen ("5_duihua.csb"); closing it starts the dressing.
class DressUpDialogView : public MakeDollDialogView {
public:
    static DressUpDialogView* create() { return engine::create<DressUpDialogView>(); }

protected:
    const char* getDocument() const override { return "5_duihua.csb"; }
    void onClosed(BaseView* screen) override;
};
