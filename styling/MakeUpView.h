#pragma once
// Make-up (scene 14): the girl's face large. The player picks a colour of one make-up kind from the
// list and strokes the face with the matching brush from the tray, which reveals that colour's
// make-up under its tip; the eye colour is chosen from the list only. Leaving the screen saves the
// made-up face as a picture.
//
// "4.csb" holds "face" (her face) with one layer per kind: "yanjing", "yanying", "saihong", "meimao",
// "yanxian", "jiemao" and "kouhong".
#include "engine/ui/Sprite.h"
#include "styling/MakeUpKinds.h"
#include "styling/MakeUpListView.h"
#include "styling/MakeUpToolView.h"
#include "styling/SaveFaceView.h"

class MakeUpView : public SaveFaceView {
public:
    static MakeUpView* create() { return engine::create<MakeUpView>(); }
    void onRun() override;
    // After the greeting: the tray, and the list, hidden until a tool is chosen.
    void onStart();
    void onAddList(MAKEUP_LIST kind);
    // A brush, then a colour, then the brush over its layer of the face.
    HintAction getNextAction() override;
    // Leaving the screen stores the finished face.
    void onSaveLook() override { onSaveFace(); }

    // The face, and one of its layers.
    engine::Node* getFace() const;
    engine::Sprite* getFaceLayer(const std::string& name) const;
    MakeUpToolView* getToolView() const { return toolView.get(); }
    MakeUpListView* getListView() const { return listView.get(); }

private:
    engine::WeakRef<MakeUpToolView> toolView;
    engine::WeakRef<MakeUpListView> listView;
    MAKEUP_LIST shownList = MAKEUP_LIST_NONE;
};
