#pragma once
// A tool tray wider than the screen: the "tool" container holds pages side by side, 680 design
// points apart (page k is the group "tool" + k, at x = (k − 1) × 680), and the player swipes between
// them. A sideways slide on "bg" or on a tool pages the tray; a drag starts only on an upward pull.
// A row of dots shows the current page.
#include "toolkit/ToolView.h"

class MoveToolView : public ToolView {
public:
    static MoveToolView* create() { return engine::create<MoveToolView>(); }

    // Called when the page shown changes.
    virtual void onDecodePage();
    virtual int getMaxPage() const { return maxPage; }
    virtual void setMaxPage(int pages) { maxPage = pages; }
    virtual int getCurrentPage() const { return currentPage; }
    virtual void setCurrentPage(int page) { currentPage = page; }
    virtual int getLastPage() const { return lastPage; }
    virtual void setLastPage(int page) { lastPage = page; }

    // Slides the tray to currentPage in 0.2 s (animated), or, the first time, scrolls it in from the
    // last page in maxPage × 0.4 s; redraws the dots.
    void onInitPage(bool animated);

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    engine::RefPtr<engine::Node> dots;
    int maxPage = 0;
    int currentPage = 1;
    int lastPage = 1;

private:
    // The tree the dots join and whose scale the tray follows.
    engine::Node* pageTree();
};
