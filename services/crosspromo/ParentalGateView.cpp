/*
 * Puts a modal quiz between a request to leave and the action itself. ask opens one gate on the
 * running scene with the action stored in it, and askQuestion deals the sums and writes each
 * offered answer into a key's tag. onTouchEnded compares that tag with answer_, and runs the
 * action only after the last question is solved. Wrong answers are counted outside the gate
 * object, because each one removes the gate.
 */
#include "services/crosspromo/ParentalGateView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "services/language/LanguageManager.h"

using namespace engine;

namespace {
const char* const kGateName = "parental_gate";

// Run-wide, so closing and reopening the gate does not clear them.
int wrongInARow = 0;
// Game time at which the gate opens again; -1 is already past, so it starts open.
double shutUntil = -1;

double gameTime() {
    return Director::getInstance()->getTotalTime();
}

// Both ends are included: the remainder is 0 to 6, which gives 3 to 9.
int randomFactor() {
    return ParentalGateView::kLowest +
           std::rand() % (ParentalGateView::kHighest - ParentalGateView::kLowest + 1);
}
}  // namespace

bool ParentalGateView::init(ParentalGate::Leave leave) {
    leave_ = std::move(leave);
    return SUIADView::init();
}

bool ParentalGateView::isShut() {
    return gameTime() < shutUntil;
}

void ParentalGateView::onStartRun() {
    wrongInARow = 0;
    shutUntil = -1;
}

void ParentalGateView::ask(ParentalGate::Leave leave) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // A request refused here is dropped: its action is neither kept nor run later.
    if (!scene || scene->getChildByName(kGateName) || isShut()) return;
    if (ParentalGateView* gate = ParentalGateView::create(std::move(leave))) {
        gate->setName(kGateName);
        scene->addChild(gate);
    }
}

void ParentalGateView::onRun() {
    addGrayLayer();
    Node* ui =
        ReaderManager::getNodeFromStudio("kqad/gate/kqad_gate.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    Node* box = panel();
    if (!box) return;
    // The instruction in the player's language: one picture per language, tagged with its id.
    if (Node* words = box->getChildByName("words")) {
        int language = LanguageManager::getInstance()->getCurrentLanguage();
        for (Node* picture : words->getChildren())
            picture->setVisible(picture->getTag() == language);
    }
    askQuestion();
}

void ParentalGateView::onEnter() {
    // The view can enter a scene more than once, so a listener that is still registered is kept
    // instead of adding a second.
    if (!keys_ || !keys_->isRegistered()) {
        keys_ = KeyboardListener::create();
        keys_->onKeyReleased = [this](int key, Event* event) {
            if (key != kKeyBack) return;
            event->stopPropagation();
            removeFromParent();
        };
        Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(keys_.get(), this);
    }
    SUIADView::onEnter();
}

void ParentalGateView::askQuestion() {
    Node* box = panel();
    if (!box) return;
    ++question_;
    int a = randomFactor(), b = randomFactor();
    answer_ = a * b;
    // Five other products of the same kind, so the right one does not stand out by its size.
    std::vector<int> answers = {answer_};
    // Repeats are thrown away so that only one key is right: for 4 × 7 a drawn 7 × 4 is rejected,
    // while 6 × 7 = 42 is taken. The range yields far more than six different products, so the
    // loop ends.
    while (int(answers.size()) < kKeys) {
        int other = randomFactor() * randomFactor();
        if (std::find(answers.begin(), answers.end(), other) == answers.end()) answers.push_back(other);
    }
    // The right answer was put in first, so without this shuffle it would always be on the first
    // key.
    for (int i = kKeys - 1; i > 0; --i)
        std::swap(answers[i], answers[std::rand() % (i + 1)]);
    if (auto* text = dynamic_cast<Label*>(box->getChildByName("question")))
        text->setString(std::to_string(a) + " \u00d7 " + std::to_string(b) + " = ?");
    std::size_t next = 0;
    for (Node* child : box->getChildren()) {
        if (child->getName() != "key" || next >= answers.size()) continue;
        // The tag is what onTouchEnded checks; the label only displays it.
        child->setTag(answers[next++]);
        if (auto* digits = dynamic_cast<Label*>(child->getChildByName("number")))
            digits->setString(std::to_string(child->getTag()));
    }
}

Node* ParentalGateView::panel() const {
    return getUINode() ? getUINode()->getChildByName("panel") : nullptr;
}

bool ParentalGateView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* box = panel();
    if (!box) return true;
    for (Node* child : box->getChildren()) {
        if ((child->getName() == "key" || child->getName() == "close") &&
            getIsClickNode(child, touch->getLocation())) {
            setClickNode(child);
            break;
        }
    }
    return true;  // modal
}

void ParentalGateView::onWrongAnswer() {
    // The third wrong answer at game time 100 shuts the gate until 160. The count restarts at
    // once, so three more are needed to shut it again.
    if (++wrongInARow >= kWrongAnswersToShut) {
        wrongInARow = 0;
        shutUntil = gameTime() + kShutSeconds;
    }
}

void ParentalGateView::onTouchEnded(Touch* touch, Event*) {
    Node* clicked = getReleasedClickNode(touch);
    if (!clicked) return;
    setClickNode(nullptr);
    SoundManager::getInstance()->playClickToolDouDou();
    if (clicked->getName() == "close") {
        removeFromParent();
        return;
    }
    // Removing the gate also loses its progress, so the next one starts from the first question.
    if (clicked->getTag() != answer_) {
        onWrongAnswer();
        removeFromParent();
        return;
    }
    // question_ is 1 after the first right answer, so a second sum follows; at 2 the gate is
    // passed. The wrong count is cleared only then, not after the first sum.
    if (question_ < kQuestions) {
        askQuestion();
        return;
    }
    wrongInARow = 0;
    // Moved to a local first, because removing the gate may destroy it along with its members;
    // nothing after that touches the object.
    ParentalGate::Leave leave = std::move(leave_);
    removeFromParent();
    if (leave) leave();
}
