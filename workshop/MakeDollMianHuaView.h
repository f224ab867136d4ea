#pragma once
// Picking cotton (scene 8): a cotton plant comes in, the player drops each of its bolls into the basin,
// and the emptied plant leaves for the next one; after the third the next button shows.
//
// The node tree "1_zhaimianhua.csb" holds the plant "mianhua" (its bolls are children named
// "mianhua", with their shadows "yingzi") and the basket "panzi", whose front wall "panzi_qian" is a
// later sibling, so the bolls heaped in the basket sit behind it.
#include <cstdint>

#include "toolkit/DropView.h"

class MakeDollMianHuaView : public DropView {
public:
    static MakeDollMianHuaView* create() { return engine::create<MakeDollMianHuaView>(); }
    void onRun() override;

    engine::Node* getPlant() const;
    engine::Node* getBasin() const;
    int32_t getPlantCount() const { return plantCount; }
    // The plant slides in from the left with every boll back on it.
    void addComeAction();
    // The plant slides out, and the next one comes.
    void addExitAction();
    // The boll's copy hops into the next place of the heap in the basket's mouth.
    void addMianHua(engine::Node* copy);
    // Where the k-th boll (from 0) settles in the basket, in the basket's space: rows of five, four,
    // three, two and one, each row higher, lying on the one before.
    static engine::Vec2 heapPlace(int k);
    // The size a boll has in the heap.
    static constexpr float heapScale = 0.58f;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    int32_t plantCount = 0;
};
