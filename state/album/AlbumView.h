#pragma once
// The child's album, a pop-up the home screen's "album" button opens: a scrolling grid of the kept
// photos and toys, newest first, each entry a node "entry" tagged 1 (newest) to n. A tap shows the
// entry large, with a button that prints a toy's sewing pattern; a press held for a second shows it
// with the grown-ups' remove button, which always asks the parental gate's question first. The close
// button and the back key leave it.
//
// Thumbnails are decoded as their rows come into view, a few a frame, so that a full album opens
// at once; an entry whose thumbnail cannot be decoded leaves the grid.
#include <vector>

#include "app/views/PopupView.h"
#include "engine/ui/ScrollView.h"
#include "state/album/AlbumStore.h"

class AlbumView : public SUIView {
public:
    static constexpr float kHoldSeconds = 1;
    static AlbumView* create() { return engine::create<AlbumView>(); }
    // Opens it in the pop-up layer.
    static void open();

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // The newest entry to look at, or the close button of an empty album.
    HintAction getNextAction() override;

    // The entries shown, newest first.
    int getEntryCount() const { return int(cells_.size()); }
    // The entry shown large (its index in the grid), -1 while none is.
    int getShownEntry() const { return shown_; }

private:
    struct Cell {
        album::Entry entry;
        engine::WeakRef<engine::Node> node;
        bool loaded = false;
    };

    void buildGrid();
    // Places the cells row by row and tags them 1 to n.
    void layOut();
    // Decodes up to `budget` thumbnails of the cells in view or next to it.
    void loadThumbnails(int budget);
    engine::Node* node(const char* name) const;
    int cellAt(engine::Vec2 point) const;
    bool hitsButton(engine::Node* button, engine::Vec2 point) const;
    void onHeld();
    void showLarge(int index, bool offerRemove);
    void hideLarge();
    void askRemove();
    void close();

    album::AlbumStore store_ = album::AlbumStore::forUser();
    std::vector<Cell> cells_;
    engine::WeakRef<engine::ScrollView> scroll_;
    engine::RefPtr<engine::KeyboardListener> keys_;
    int shown_ = -1;
    int pressedCell_ = -1;
    bool scrolling_ = false;
    engine::Vec2 pressedAt_;
};
