#pragma once
// The parental gate, before every way out of the game: two sums a young child cannot do ("4 × 7"),
// each with six answers to choose from, one right. Random taps pass both one time in 36. A wrong
// answer closes the gate, and three wrong in a row keep it shut for a minute; the close button gives
// up without counting. The instruction is a picture in the player's language.
#include <vector>

#include "app/views/PopupView.h"
#include "engine/core/EventListener.h"
#include "services/ParentalGate.h"

class ParentalGateView : public SUIADView {
public:
    static constexpr int kKeys = 6;
    static constexpr int kQuestions = 2;
    static constexpr int kWrongAnswersToShut = 3;
    static constexpr double kShutSeconds = 60;
    // The numbers multiplied, both from this range.
    static constexpr int kLowest = 3, kHighest = 9;

    static ParentalGateView* create(ParentalGate::Leave leave) {
        return engine::create<ParentalGateView>(std::move(leave));
    }
    using SUIADView::init;
    bool init(ParentalGate::Leave leave);
    // Opens the gate on the running scene: one at a time, none while it is shut.
    static void ask(ParentalGate::Leave leave);
    // Whether three wrong answers in a row have shut it (for a minute of game time).
    static bool isShut();
    // A new run starts with the gate open and no wrong answers counted.
    static void onStartRun();

    void onRun() override;
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int getAnswer() const { return answer_; }
    // Which question is showing, from 1.
    int getQuestion() const { return question_; }

private:
    engine::Node* panel() const;
    void askQuestion();
    void onWrongAnswer();

    ParentalGate::Leave leave_;
    // The back key gives up, as the close button does, and reaches nothing under the gate.
    engine::RefPtr<engine::KeyboardListener> keys_;
    int answer_ = 0;
    int question_ = 0;
};
