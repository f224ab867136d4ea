#pragma once
// Toy dress-up (scene 11): the finished toy stands on a stage; a tray of categories and a strip of
// choices let the player recolour it, give it a fabric pattern, clothes and a decoration, and change its
// eyes, nose and mouth. Every choice goes to the play state and is drawn by the saved-looks rebuilders;
// leaving the screen saves the dressed toy as a picture.
//
// The node tree "2_" N ".csb" (N the chosen animal) holds "doll" with one node per layer.
#include "styling/SaveFaceView.h"
#include "toolkit/ChoiceHint.h"
#include "workshop/DollDressUpListView.h"
#include "workshop/DollDressUpToolView.h"
#include "workshop/MakeDollDialogView.h"

class DollDressUpView : public SaveFaceView {
public:
    static DollDressUpView* create() { return engine::create<DollDressUpView>(); }
    void onRun() override;
    // A category, then one of its choices.
    HintAction getNextAction() override { return getChoiceHint(toolView.get(), listView.get()); }
    // After the greeting: the tray, and the strip, hidden until a category is chosen.
    void onStart();
    // Leaving the screen stores the dressed toy, for the later screens and in the album.
    void onSaveLook() override;

    DollDressUpToolView* getToolView() const { return toolView.get(); }
    DollDressUpListView* getListView() const { return listView.get(); }

private:
    engine::WeakRef<DollDressUpListView> listView;
    engine::WeakRef<DollDressUpToolView> toolView;
};

// The greeting card of the dress-up screen ("2_duihua.csb"); closing it starts the dressing.
class DollDressUpDialogView : public MakeDollDialogView {
public:
    static DollDressUpDialogView* create() { return engine::create<DollDressUpDialogView>(); }

protected:
    const char* getDocument() const override { return "2_duihua.csb"; }
    void onClosed(BaseView* screen) override;
};
