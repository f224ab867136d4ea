/*
 * Moves cut pieces into the basket, spreads them over the play area for the jigsaw and handles
 * dragging them onto the board. The screen drives it: addBu fills the basket, and
 * addLanZiPenAction later empties it, giving each piece a place through looseSpot and a wobble
 * through addBuTiaoAction. A piece's tag stays with it throughout and picks its slot and hint.
 * Opacity carries the state: a loose piece at 0 has been placed, a slot at 255 is filled. Once the
 * slots are full, lifting the finger sends the screen to CAIQIE_DONE.
 */
#include "workshop/MakeDollCaiQieLanZiView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/effects/EffectManager.h"
#include "app/layers/ButtonLayer.h"
#include "app/sound/SoundManager.h"
#include "app/views/FreeSpots.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"
#include "workshop/MakeDollCaiQieView.h"

using namespace engine;

namespace {

// The loose pieces stay inside this area of the view's node tree.
constexpr float kAreaWidth = 680, kAreaHeight = 824;
// Room kept round a loose piece on the window (more than its wobble), and the grid its place is
// looked for on, in window points.
constexpr float kLooseClearance = 12, kLooseStep = 8;
// How far a loose piece wobbles each way, and its scale in the loose-piece area.
constexpr float kWobble = 5;
constexpr float kLooseScale = 0.8f;

}  // namespace

void MakeDollCaiQieLanZiView::onRun() {
    if (Node* ui = ReaderManager::getNodeFromStudio("1_lanzi.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024)) {
        setUINode(ui);
        addChild(ui);
    }
    if (Node* basket = getLanZi()) basket->setVisible(false);
}

Node* MakeDollCaiQieLanZiView::getLanZi() const {
    return getUINode() ? getUINode()->getChildByName("lanzi") : nullptr;
}

Node* MakeDollCaiQieLanZiView::getLooseArea() const {
    return getUINode() ? getUINode()->getChildByName("bu") : nullptr;
}

MakeDollCaiQieView* MakeDollCaiQieLanZiView::getScreen() const {
    return dynamic_cast<MakeDollCaiQieView*>(getParent());
}

Node* MakeDollCaiQieLanZiView::boardPiece(const char* name, int tag) const {
    Node* group = getBoard(name);
    return group ? group->getChildByTag(tag) : nullptr;
}

Node* MakeDollCaiQieLanZiView::getBoard(const char* name) const {
    MakeDollCaiQieView* screen = getScreen();
    Node* doll = screen ? screen->getDollNode() : nullptr;
    Node* board = doll ? doll->getChildByName("pintu") : nullptr;
    return board ? board->getChildByName(name) : nullptr;
}

// ---- the basket ----

void MakeDollCaiQieLanZiView::addLanZiAction() {
    Node* basket = getLanZi();
    if (!basket) return;
    basket->setVisible(true);
    SoundManager::getInstance()->onPlayEffect("daojuchuxian.mp3");
    // The resting place is read before the basket moves, so the call needs a basket that is not
    // sliding. A home at (200, 300) makes it start from (-200, 300).
    Vec2 home = basket->getPosition();
    basket->setPosition(-home.x, home.y);
    basket->runAction(EaseBackOut::create(MoveTo::create(0.5, home)));
}

void MakeDollCaiQieLanZiView::removeLanZiAction() {
    Node* basket = getLanZi();
    if (!basket) return;
    Vec2 home = basket->getPosition();
    // The basket goes back home only once it is hidden, so that the next addLanZiAction reads the
    // true resting place and not the mirrored one.
    basket->runAction(Sequence::create(
        {EaseBackOut::create(MoveTo::create(0.5, {-home.x, home.y})), CallFunc::create([basket, home] {
             basket->setVisible(false);
             basket->setPosition(home);
         })}));
}

void MakeDollCaiQieLanZiView::addBu(Node* picture, int tag) {
    auto* source = dynamic_cast<Sprite*>(picture);
    Node* basket = getLanZi();
    Node* inside = basket ? basket->getChildByName("bu") : nullptr;
    if (!source || !inside) return;
    Sprite* piece = Sprite::createWithTexture(source->getTexture());
    Vec2 at(std::rand() % 100 - 50, std::rand() % 100 - 50);
    piece->setPosition(at);
    piece->setTag(tag);
    piece->setScale(0.3f);
    inside->addChild(piece);
    piece->runAction(
        Spawn::create({JumpTo::create(0.5, at, 100, 1),
                       Sequence::create({RotateTo::create(0.25, 180), RotateTo::create(0.25, 360)})}));
}

void MakeDollCaiQieLanZiView::addLanZiPenAction() {
    addLanZiAction();
    // The delay equals the slide-in time: emptyBasket converts places into the basket's
    // coordinates, which are right only while the basket stands still.
    runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([this] { emptyBasket(); })}));
}

void MakeDollCaiQieLanZiView::emptyBasket() {
    Node* basket = getLanZi();
    Node* inside = basket ? basket->getChildByName("bu") : nullptr;
    if (!inside || !getLooseArea()) return;
    std::vector<Node*> pieces = inside->getChildren();
    WeakRef<MakeDollCaiQieLanZiView> self(this);
    std::vector<Rect> taken = ButtonLayer::getInstance()->getHudBoxes();
    if (Node* board = getBoard("bu"))
        if (auto box = windowBounds(board->getParent())) taken.push_back(*box);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        Node* piece = pieces[k];
        Vec2 spot = looseSpot(piece, taken);
        // The piece flies while it is still a child of the basket, so its place in the loose area
        // goes through world coordinates into the basket's own.
        Vec2 target = inside->convertToNodeSpace(getLooseArea()->convertToWorldSpace(spot));
        // The pieces leave one after another: the third (k = 2) starts at 0.3 s, lands at 0.6 s
        // and is exchanged for its loose twin at 0.9 s.
        piece->runAction(Sequence::create({
            DelayTime::create(0.1 + 0.1 * k),
            Spawn::create({MoveTo::create(0.3, target), ScaleTo::create(0.3, kLooseScale)}),
            DelayTime::create(0.3),
            CallFunc::create([self, piece, spot] {
                Node* area = self ? self->getLooseArea() : nullptr;
                auto* sprite = dynamic_cast<Sprite*>(piece);
                if (!area || !sprite) return;
                // The loose piece is the same piece: it keeps its tag, which is how its slot knows it.
                Sprite* loose = Sprite::createWithTexture(sprite->getTexture());
                loose->setTag(piece->getTag());
                loose->setScale(kLooseScale);
                loose->setPosition(spot);
                area->addChild(loose);
                // The place is stored before the first wobble, because addBuTiaoAction looks it up
                // and would otherwise treat the piece as one without a place.
                self->homes[loose] = spot;
                self->addBuTiaoAction(loose);
            }),
            RemoveSelf::create(),
        }));
    }
    // Long enough for the last flight to land: with 5 pieces the basket leaves after 0.8 s, as the
    // last piece starts at 0.5 s and flies for 0.3 s.
    double wait = pieces.empty() ? 0.4 : 0.1 * pieces.size() + 0.3;
    runAction(Sequence::create({DelayTime::create(wait), CallFunc::create([this] { removeLanZiAction(); })}));
}

// Searches in window points, then converts the result back into the loose area, which must exist;
// emptyBasket checks that first. If no free place is found, the result is a random point with x
// from 100 to 579 and y from 200 to 823, and `taken` stays as it was.
Vec2 MakeDollCaiQieLanZiView::looseSpot(Node* piece, std::vector<Rect>& taken) const {
    Node* area = getLooseArea();
    // Where nothing else is: off the board, apart from the bar and from the pieces laid out before.
    Vec2 origin = area->convertToWorldSpace({0, 0}), unit = area->convertToWorldSpace({1, 0});
    // One unit along x, measured on the window, gives the area's scale with that of its parents
    // included. At a scale of 0.5, a piece 200 wide is shown 200 × 0.5 × 0.8 = 80 points wide.
    float areaScale = std::hypot(unit.x - origin.x, unit.y - origin.y);
    Size size = piece->getContentSize();
    Size shown{size.width * areaScale * kLooseScale, size.height * areaScale * kLooseScale};
    // The wobble reaches kWobble points round the place: the place keeps that far inside the window.
    Rect safe = Director::getInstance()->getSafeAreaRect();
    Rect room{safe.minX() + kWobble, safe.minY() + kWobble, safe.size.width - 2 * kWobble,
              safe.size.height - 2 * kWobble};
    if (auto free = findFreeSpot(shown, taken, room, kLooseClearance, kLooseStep)) {
        // The free spot is the middle of the box, hence the half sizes: a piece shown 80 × 60 at
        // (200, 300) takes the box that starts at (160, 270).
        taken.push_back({free->x - shown.width / 2, free->y - shown.height / 2, shown.width, shown.height});
        return area->convertToNodeSpace(*free);
    }
    // No free place on this window: anywhere in the play area.
    return {100.0f + float(std::rand() % 480), 200.0f + float(std::rand() % 624)};
}

// Each call runs one half-second move whose callback calls again, so the wobble lasts until the
// piece's actions are stopped. The target is counted from the stored place, not from the present
// position: a place at (300, 400) leads to (295, 400), (305, 400), (300, 395) or (300, 405).
void MakeDollCaiQieLanZiView::addBuTiaoAction(Node* piece) {
    // A wobble about the piece's own place, so that it never drifts onto the board or another piece.
    auto home = homes.find(piece);
    Vec2 at = home != homes.end() ? home->second : piece->getPosition();
    switch (std::rand() % 4) {
        case 0:
            at.x -= kWobble;
            break;
        case 1:
            at.x += kWobble;
            break;
        case 2:
            at.y -= kWobble;
            break;
        default:
            at.y += kWobble;
            break;
    }
    // A piece without a place of its own walks at random, kept inside the play area.
    Size size = piece->getContentSize();
    if (home == homes.end()) {
        if (at.x - size.width / 2 <= 0) at.x = size.width / 2;
        if (at.x + size.width / 2 >= kAreaWidth) at.x = kAreaWidth - size.width / 2;
        if (at.y - size.height / 2 <= 0) at.y = size.height / 2;
        if (at.y + size.height / 2 >= kAreaHeight) at.y = kAreaHeight - size.height / 2;
    }
    WeakRef<MakeDollCaiQieLanZiView> self(this);
    piece->runAction(Sequence::create({MoveTo::create(0.5, at), CallFunc::create([self, piece] {
                                           if (self) self->addBuTiaoAction(piece);
                                       })}));
}

// ---- the jigsaw ----

std::vector<Node*> MakeDollCaiQieLanZiView::otherLoosePieces() const {
    // Opacity 0 marks a piece already on the board. onTouchEnded calls this before onDropEnd,
    // while the dragged piece is still the drop node.
    std::vector<Node*> others;
    if (Node* area = getLooseArea())
        for (Node* piece : area->getChildren())
            if (piece != getDropNode() && piece->getOpacity() != 0) others.push_back(piece);
    return others;
}

bool MakeDollCaiQieLanZiView::onTouchBegan(Touch* touch, Event*) {
    MakeDollCaiQieView* screen = getScreen();
    Node* area = getLooseArea();
    if (!screen || !area || screen->getStep() != CAIQIE_JIGSAW || getDropingView()) return false;
    Node* hit = nullptr;
    for (Node* piece : area->getChildren())
        if (getIsClickNode(piece, touch->getLocation())) {
            hit = piece;
            break;
        }
    if (!hit) return false;
    setDropNode(hit);
    onDropBegin(touch, "", false, 0, 1.2f, false);
    // Stopping the actions also breaks the wobble chains of the other pieces, so onTouchEnded has
    // to start them again.
    for (Node* other : otherLoosePieces()) {
        other->stopAllActions();
        other->runAction(FadeTo::create(0.5, 50));
    }

    // The board grows about the piece's slot, which comes to the design centre.
    Node* doll = screen->getDollNode();
    if (!doll) return true;
    // A zoom-back from the last drop may still be running, and its final callback would reset the
    // anchor in the middle of the new zoom.
    doll->stopAllActions();
    doll->setScale(1);
    doll->setPosition(0, 0);
    if (Node* slot = boardPiece("bu", hit->getTag())) {
        // Scaling works about the anchor, so the anchor goes to the slot and the position shifts
        // with it to keep the board from jumping. A slot at (120, 80) gives the position (119.5,
        // 79.5), the distance from the resting anchor (0.5, 0.5); the two changes cancel out for a
        // node of size 1 × 1.
        Vec2 at = slot->getPosition();
        doll->setAnchorPoint(at);
        zoomPoint = {at.x - 0.5f, at.y - 0.5f};
        doll->setPosition(zoomPoint);
    }
    if (Node* hint = boardPiece("di", hit->getTag()))
        hint->runAction(
            RepeatForever::create(Sequence::create({ScaleTo::create(0.3, 1.2f), ScaleTo::create(0.3, 1)})));
    doll->runAction(Spawn::create({ScaleTo::create(0.5, 1.3f), MoveTo::create(0.5, {340, 512})}));
    return true;
}

void MakeDollCaiQieLanZiView::onTouchMoved(Touch* touch, Event*) {
    Node* copy = getDropingView();
    Node* piece = getDropNode();
    if (!copy || !copy->isVisible() || !piece) return;
    // The copy hangs from the finger at (0.8, 0.2) of its size; this tip is the piece's middle.
    Vec2 tip = getDropTip(touch, -0.3f, 0.3f);
    if (Node* slots = getBoard("bu"))
        for (Node* slot : slots->getChildren())
            if (slot->getTag() == piece->getTag() && getIsClickNode(slot, tip)) {
                // The hidden copy ends the matching, so one drag fills at most one slot. The slot
                // rises to 255 from the 1 it was given when the jigsaw step began.
                copy->setVisible(false);
                piece->setOpacity(0);
                slot->setOpacity(255);
                EffectManager::getInstance()->addDressUpPar(slot);
                EffectManager::getInstance()->playToFlatToInit(slot, 1, 1);
                if (Node* hint = boardPiece("di", piece->getTag())) hint->setVisible(false);
                break;
            }
    onDropMove(touch);
}

void MakeDollCaiQieLanZiView::onTouchEnded(Touch* touch, Event*) {
    MakeDollCaiQieView* screen = getScreen();
    if (!getDropNode() || !screen) return;
    if (Node* doll = screen->getDollNode()) {
        // The zoom first returns to the position it started from. Only then are anchor and
        // position put back, both together, since either change alone could shift the board.
        doll->runAction(
            Sequence::create({Spawn::create({ScaleTo::create(0.5, 1), MoveTo::create(0.5, zoomPoint)}),
                              DelayTime::create(0.5), CallFunc::create([doll] {
                                  doll->setAnchorPoint({0.5f, 0.5f});
                                  doll->setPosition(0, 0);
                              })}));
    }
    for (Node* other : otherLoosePieces()) {
        other->stopAllActions();
        other->runAction(FadeTo::create(0.5, 255));
        addBuTiaoAction(other);
    }
    if (Node* hints = getBoard("di"))
        for (Node* hint : hints->getChildren()) {
            hint->stopAllActions();
            hint->setScale(1);
        }
    // The slots are the record of progress: one that is not at 255 keeps the jigsaw open. With no
    // slots the result stays true.
    bool complete = true;
    if (Node* slots = getBoard("bu"))
        for (Node* slot : slots->getChildren())
            complete = complete && slot->getOpacity() == 255;
    onDropEnd(touch);
    if (complete) screen->onChangeStep(CAIQIE_DONE);
}
