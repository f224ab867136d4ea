#pragma once
// The full list of more games: the publisher's apps in rows of four in a scroll view below the safe
// area, a back button, and the more-games ping when it opens.
#include "engine/ui/ScrollView.h"
#include "services/crosspromo/KQAppBaseView.h"

class KQAppView : public KQAppBaseView {
public:
    static KQAppView* create() { return engine::create<KQAppView>(); }
    void onRun() override;
    KQAppView() : KQAppBaseView(true) {}
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Lays out the rows once the list is there; until then tries again every second.
    void decodeApp();
    void addIcon();
    // A tap moves less than this on both axes; anything longer is a drag of the list.
    static constexpr float kTapDistance = 20;

private:
    engine::Node* backButton() const;
    engine::Node* rowsContainer() const;

    engine::WeakRef<engine::ScrollView> scrollView_;
    engine::Vec2 touchStart_;
};
