#include "services/crosspromo/ParentalGateView.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "services/KQAppManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {
const char* const kGateName = "parental_gate";

std::string question(int number, bool chinese) {
    static const char* const kEnglish[] = {"one", "two",   "three", "four", "five",
                                           "six", "seven", "eight", "nine"};
    static const char* const kChinese[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    if (chinese) return std::string("请家长点击数字") + kChinese[number - 1];
    return std::string("Grown-ups: tap the number ") + kEnglish[number - 1];
}
}  // namespace

bool ParentalGateView::init(const std::string& url) {
    url_ = url;
    return SUIADView::init();
}

void ParentalGateView::ask(const std::string& url) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByName(kGateName)) return;
    if (ParentalGateView* gate = ParentalGateView::create(url)) {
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
    // Four different numbers from 1 to 9, one of them asked for.
    std::vector<int> numbers;
    while (int(numbers.size()) < kKeys) {
        int number = std::rand() % 9 + 1;
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
    }
    answer_ = numbers[std::rand() % kKeys];
    if (auto* text = dynamic_cast<Label*>(box->getChildByName("question")))
        text->setString(question(answer_, KQAppManager::getInstance()->getCountry() == "zh-CN"));
    std::size_t next = 0;
    for (Node* child : box->getChildren()) {
        if (child->getName() != "key" || next >= numbers.size()) continue;
        child->setTag(numbers[next++]);
        if (auto* digit = dynamic_cast<Label*>(child->getChildByName("number")))
            digit->setString(std::to_string(child->getTag()));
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

void ParentalGateView::onTouchEnded(Touch* touch, Event*) {
    Node* clicked = getReleasedClickNode(touch);
    if (!clicked) return;
    SoundManager::getInstance()->playClickToolDouDou();
    bool right = clicked->getName() == "key" && clicked->getTag() == answer_;
    std::string url = url_;
    removeFromParent();
    if (right) SDKManager::onOpenOther(url);
}
