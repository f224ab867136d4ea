#pragma once
// The parental gate: before a link takes the player out of the game, a question a young child cannot
// answer ("tap the number seven", in words) with four numbered keys. Only the right key opens the link;
// a wrong key or the close button opens nothing.
#include <string>

#include "app/views/PopupView.h"

class ParentalGateView : public SUIADView {
public:
    static ParentalGateView* create(const std::string& url) { return engine::create<ParentalGateView>(url); }
    using SUIADView::init;
    bool init(const std::string& url);
    // Opens the gate for the link on the running scene (one gate at a time).
    static void ask(const std::string& url);

    void onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int getAnswer() const { return answer_; }
    static constexpr int kKeys = 4;

private:
    engine::Node* panel() const;

    std::string url_;
    int answer_ = 0;
};
