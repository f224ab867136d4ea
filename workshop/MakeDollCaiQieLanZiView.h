#pragma once
// The cutting screen's basket and, in the jigsaw step, the loose pieces: they leave the basket, wobble
// about the play area, and each is dragged onto its slot of the board while the board zooms onto it.
//
// The node tree "1_lanzi.csb" holds "lanzi" (the basket; its child "bu" receives the pieces) and "bu"
// (the 680 × 824 area of the loose pieces).
#include <map>
#include <vector>

#include "toolkit/DropView.h"

class MakeDollCaiQieView;

class MakeDollCaiQieLanZiView : public DropView {
public:
    static MakeDollCaiQieLanZiView* create() { return engine::create<MakeDollCaiQieLanZiView>(); }
    void onRun() override;

    // The basket slides in from the mirrored side.
    void addLanZiAction();
    // The basket comes, and 0.5 s later empties its pieces onto the play area, then leaves.
    void addLanZiPenAction();
    // The basket slides out to the mirrored side, then hides back at its place.
    void removeLanZiAction();
    // A small copy of a dropped piece hops into the basket.
    void addBu(engine::Node* picture, int tag);
    // One wobble step of a loose piece, kept inside the play area; it repeats for as long as the
    // piece is loose.
    void addBuTiaoAction(engine::Node* piece);

    engine::Node* getLanZi() const;
    // The area of the loose pieces.
    engine::Node* getLooseArea() const;
    engine::Vec2 getZoomPoint() const { return zoomPoint; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    MakeDollCaiQieView* getScreen() const;
    // The board's slots and hints ("pintu" → "bu", "pintu" → "di").
    engine::Node* getBoard(const char* name) const;
    // The slot ("bu") or hint ("di") of a piece's tag.
    engine::Node* boardPiece(const char* name, int tag) const;
    void emptyBasket();
    // Every loose piece but the dragged one that is still to be placed.
    std::vector<engine::Node*> otherLoosePieces() const;
    // A place for a loose piece in the loose-piece area where nothing of `taken` (window boxes) is;
    // the piece's box is added to them.
    engine::Vec2 looseSpot(engine::Node* piece, std::vector<engine::Rect>& taken) const;
    // Each loose piece's own place, which its wobble keeps round.
    std::map<const engine::Node*, engine::Vec2> homes;

    engine::Vec2 zoomPoint;
};
