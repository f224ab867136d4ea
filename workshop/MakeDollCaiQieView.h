#pragma once
// Cutting (scene 6): dust the toy's fabric, join each part's dots with chalk, let the scissors cut along
// them, drop the cut pieces into the basket, and after the last part lay every piece on its spot of
// the jigsaw. The screen owns the fabric and the steps; the tray (MakeDollCaiQieToolView) carries the
// tools and the basket view (MakeDollCaiQieLanZiView) the basket and the loose jigsaw pieces.
//
// The node tree "1_" + selected doll + ".csb" holds "doll": the whole fabric "bu" (its dust "zangwu"
// and the progress panel "jindu" with the bar "pro"), the parts "bu1", "bu2", … (each with the fabric
// "bu1", the cut fabric "bu2", the sub-pieces under "bu" and the dot groups "dian1", … under "dian")
// and the jigsaw "pintu" (slots under "bu", outline hints under "di", matched to pieces by tag).
#include <cstdint>

#include "toolkit/DropView.h"

// The screen's current step.
enum MAKEDOLL_CAIQIE_STEP : int32_t {
    CAIQIE_DUST = 2,      // dust the whole fabric with the duster
    CAIQIE_CHALK = 3,     // show the next part and trace its dots with chalk
    CAIQIE_TRACED = 4,    // a sparkle, then the scissors come after 1 s
    CAIQIE_SCISSORS = 5,  // touch the outline with the scissors
    CAIQIE_CUTTING = 6,   // the scissors run along the outline by themselves
    CAIQIE_BASKET = 7,    // drag the cut pieces into the basket
    CAIQIE_JIGSAW = 8,    // place every loose piece on its spot
    CAIQIE_DONE = 9,      // the next button is shown
};

class MakeDollCaiQieToolView;
class MakeDollCaiQieLanZiView;

class MakeDollCaiQieView : public DropView {
public:
    static MakeDollCaiQieView* create() { return engine::create<MakeDollCaiQieView>(); }
    void onRun() override;
    // Called when the greeting card closes: the tray and the basket come, and dusting begins.
    void onStart();
    void onChangeStep(MAKEDOLL_CAIQIE_STEP next);
    MAKEDOLL_CAIQIE_STEP getStep() const { return step; }

    // "doll" of the node tree; the current part ("bu" + piece number); its current dot group.
    engine::Node* getDollNode() const;
    engine::Node* getDoll() const;
    engine::Node* getDian() const;
    // Shows the current dot group with only its first dot, every dot pulsing, no line.
    void onInitDian();
    // The sparkle on the traced part, then the scissors after 1 s.
    void addFenBiAction();
    // The scissors cutting along every dot of the part, then the basket step.
    void addJianDaoAction();

    // The tools' working tips, in world coordinates, on each move of a drag.
    void onDuster(engine::Vec2 tip);
    void onChalk(engine::Vec2 tip);
    // True when the scissors touched the outline and the cut has begun.
    bool onScissors(engine::Vec2 tip);
    // What is left of the dust (its opacity), or 0 without dust.
    int getDustLeft() const;

    MakeDollCaiQieLanZiView* getLanZiView() const;
    // The step's tool to its work, a cut piece to the basket, a loose piece to its slot.
    HintAction getNextAction() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    engine::Node* getDust() const;
    // The sub-pieces of the current part.
    engine::Node* getPieces() const;
    void joinDot(engine::Node* group, engine::Node* dot);

    engine::WeakRef<MakeDollCaiQieToolView> toolView;
    engine::WeakRef<MakeDollCaiQieLanZiView> lanZiView;
    MAKEDOLL_CAIQIE_STEP step = CAIQIE_DUST;
    int32_t pieceNumber = 0;
    int32_t dianNumber = 1;
};
