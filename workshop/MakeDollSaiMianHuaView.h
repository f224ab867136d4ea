#pragma once
// Stuffing and face (scene 10): the player drops the cotton balls of the plate into the sewn toy, which
// fills out; the needle comes and closes the last seam; then a tray of face parts and a strip of
// choices let the player give the toy its eyes, nose and mouth (the deer has one combined face).
//
// The node tree "1_saimianhua.csb" holds "doll" (one child per animal, tagged with its number, each with
// the bodies "bu", "bu2" and "bu3", the open seam "xian" and the face parts "yanjing", "bizi" and
// "zuiba", or the deer's "yanbizui"), the plate "panzi" with its balls "mianqiu", and the needle "zhen".
#include <cstdint>

#include "toolkit/DropView.h"
#include "workshop/MakeDollSaiMianHuaListView.h"
#include "workshop/MakeDollSaiMianHuaToolView.h"

class MakeDollSaiMianHuaView : public DropView {
public:
    static MakeDollSaiMianHuaView* create() { return engine::create<MakeDollSaiMianHuaView>(); }
    void onRun() override;

    // The chosen animal's doll, and one of its children.
    engine::Node* getDoll() const;
    engine::Node* getDollPart(const char* name) const;
    engine::Node* getPart(const char* name) const;
    int32_t getCottonCount() const { return cottonCount; }
    MakeDollSaiMianHuaToolView* getToolView() const { return toolView.get(); }
    MakeDollSaiMianHuaListView* getListView() const { return listView.get(); }

    // The plate slides in; out again, and the needle comes.
    void addPanZi();
    void removePanZi();
    void addZhen();
    // A ball's copy goes into the body, which fills out after the second and the fifth.
    void addMianHua(engine::Node* copy);
    // The needle closes the seam; after the animal's stitching the face tray and strip come.
    void addFengXianAction();
    // How long the animal's stitching takes, in seconds.
    static double getStitchTime(int doll);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The balls into the toy, the needle to the seam, then a face part.
    HintAction getNextAction() override;

private:
    void addFaceChoice();

    engine::WeakRef<MakeDollSaiMianHuaToolView> toolView;
    engine::WeakRef<MakeDollSaiMianHuaListView> listView;
    int32_t cottonCount = 0;
};
