#pragma once
// The bath (scene 12): the girl sits in the tub with her toy. Step by step one tool flies into the tray
// and the player drags it over the bath: the toy goes into the water, the shower wets her hair, the
// shampoo foams it, the shower rinses it, a towel band wraps it; then the toy is foamed, rinsed, towelled
// and blown dry while a bar fills. Balloons and the next button end it.
//
// The node tree "3_1.csb" holds the dryer's bar "jindu" (its bar "pro") and the bath "xizao": the toy
// places "wawa1" … "wawa4" (one per toy kind) with their foam "wawa_paopao" N and drops "wawa_shuizhu" N,
// the dry and wet hair ("toufaqian", "toufahou", "shifaqian", "shifahou"), the towel band "fadai", the
// drops "shuizhu" and the shampoo foam "xifashui_paopao" on her hair, and "face" with the eyelids
// "yanpi" and the face-wash foam "ximiannai". Opacity is each element's state: 1 not there yet, 255
// there, 254 a foam blob sliding off.
#include <cstdint>
#include <string>

#include "engine/ui/ProgressBar.h"
#include "styling/SaveFaceView.h"
#include "workshop/MakeDollDialogView.h"

enum BATE_STEP : int32_t {
    BATE_NONE = 0,
    BATE_WAWA = 2,         // put the toy into the tub
    BATE_SHIFA = 3,        // wet the hair with the shower
    BATE_XIFAYE = 4,       // shampoo: raise the foam
    BATE_CHONGFA = 5,      // rinse the foam off the hair
    BATE_FADAI = 6,        // wrap the hair in the towel band
    BATE_XIMIANNAI = 7,    // face wash: paint foam on the face
    BATE_CHONGLIAN = 8,    // rinse the face
    BATE_MIANQIU = 9,      // cotton pad
    BATE_MUYULU = 10,      // body wash: raise the foam on the toy
    BATE_CHONGWAWA = 11,   // rinse the toy
    BATE_MAOJIN = 12,      // towel the drops off the toy
    BATE_CHUIFENGJI = 13,  // blow the toy dry
    BATE_END = 14,         // balloons and the next button
};

class BateToolView;

class BateView : public SaveFaceView {
public:
    static BateView* create() { return engine::create<BateView>(); }
    void onRun() override;
    // After the greeting: the tray, and the first step.
    void onStart();
    // Nothing when `next` is the current step; entering 7 zooms in, 10 out, 14 ends the bath.
    void onChaneStep(BATE_STEP next);
    BATE_STEP getStep() const { return step; }
    // One blink: the eyelids show for a tenth of a second after 1.8 s.
    void onEye();
    // In: her head fills the view (the face steps); out: the whole tub.
    void onFangDa(bool in);
    // The dryer's bar pops up, or shrinks away.
    void addJinDu();
    void removeJinDu();

    // "xizao" → `name`, or null.
    engine::Node* getXiZaoNode(const std::string& name) const;
    // The place of the chosen toy in the tub, its foam and its drops.
    engine::Node* getWaWa() const;
    engine::Node* getWaWaPaoPao() const;
    engine::Node* getWaWaShuiZhu() const;
    engine::ProgressBar* getPro() const;
    BateToolView* getToolView() const;
    // The step's tool to where it works.
    HintAction getNextAction() override;

private:
    engine::Node* getJinDu() const;
    engine::WeakRef<BateToolView> toolView;
    BATE_STEP step = BATE_NONE;
};

// The bath's greeting card ("3_duihua.csb"); closing it brings the tray.
class BateDialogView : public MakeDollDialogView {
public:
    static BateDialogView* create() { return engine::create<BateDialogView>(); }

protected:
    const char* getDocument() const override { return "3_duihua.csb"; }
    void onClosed(BaseView* screen) override;
};
