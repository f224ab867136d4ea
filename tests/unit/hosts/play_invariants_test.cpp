// The monkey's rules catch each fault they stand for, and keep quiet on a game playing well.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/layers/UiLayer.h"
#include "app/screens/LoadingView.h"
#include "app/screens/ScreenManager.h"
#include "app/views/BaseView.h"
#include "app/views/PopupView.h"
#include "engine/core/EventListener.h"
#include "hosts/monkey/MonkeyMoves.h"
#include "hosts/monkey/PlayInvariants.h"
#include "services/language/LanguageView.h"
#include "styling/PrintScreenView.h"
#include "tests/unit/app/GameFixture.h"

namespace {
using engine::Node;

class PlayRules : public game::testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);  // the logo hands over to the home screen
        rules = std::make_unique<hosts::PlayInvariants>();
    }
    void TearDown() override {
        rules.reset();
        GameFixture::TearDown();
    }
    std::unique_ptr<hosts::PlayInvariants> rules;
};

TEST_F(PlayRules, QuietOnAScreenChangeUnderTheCurtain) {
    ScreenManager::getInstance()->changeScene(SCENE_MAP, true);
    for (int i = 0; i < 4 * 60; ++i) {
        frames(1);
        ASSERT_EQ(rules->check(), "") << "frame " << i;
    }
    EXPECT_GT(rules->figures().mostNodes, 10u);
    EXPECT_GT(rules->figures().mostTextureBytes, 0u);
    EXPECT_GT(rules->figures().mostProcessBytes, 0u);
}

TEST_F(PlayRules, TwoScreenViewsInTheMainLayer) {
    MainLayer::getInstance()->addChild(BaseView::create());
    EXPECT_NE(rules->check().find("2 screen views in the main layer"), std::string::npos);
}

TEST_F(PlayRules, AScreenWithoutItsView) {
    MainLayer::getInstance()->getUINode()->removeFromParent();
    seconds(3.4);
    EXPECT_EQ(rules->check(), "");
    seconds(0.2);
    EXPECT_NE(rules->check().find("no view of screen 2"), std::string::npos);
}

// Changes that each cut the last one short before it built its screen: the time counts from the last.
TEST_F(PlayRules, CurtainsOneAfterAnotherCountFromTheLast) {
    for (int scene : {SCENE_MAP, SCENE_HOME, SCENE_MAP, SCENE_HOME}) {
        ScreenManager::getInstance()->changeScene(scene, true);
        seconds(1.2);
        ASSERT_EQ(rules->check(), "");
    }
    seconds(1.5);
    EXPECT_EQ(rules->check(), "");
    EXPECT_NE(MainLayer::getInstance()->getUINode(), nullptr);
}

TEST_F(PlayRules, ACurtainThatStays) {
    LoadingView* curtain = LoadingView::create();
    EffectLayer::getInstance()->addChild(curtain);
    seconds(3.4);
    EXPECT_EQ(rules->check(), "");
    seconds(0.2);
    EXPECT_NE(rules->check().find("loading curtain is still up"), std::string::npos);
}

TEST_F(PlayRules, ADragCopyLeftAfterTheFingerWentUp) {
    auto& events = director()->getEventDispatcher();
    auto holder = engine::TouchListener::create();
    holder->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    events.addListenerWithFixedPriority(holder, -5000);
    events.touchBegan(0, {5, 5});
    seconds(2);  // held: the copy may stay as long as the finger does
    Node* copy = Node::create();
    copy->setName("drop_view");
    EffectLayer::getInstance()->addChild(copy);
    EXPECT_EQ(rules->check(), "");
    events.touchEnded(0, {5, 5});
    seconds(0.9);
    EXPECT_EQ(rules->check(), "");
    seconds(0.2);
    EXPECT_NE(rules->check().find("\"drop_view\" is still there"), std::string::npos);
    events.removeListener(holder);
}

TEST_F(PlayRules, PopupsByTheirAgeAndTheirPlaceInTheTouchOrder) {
    auto popup = [] {
        BaseView* view = BaseView::create();
        view->addGrayLayer();
        return view;
    };
    BaseView* older = popup();
    UiLayer::getInstance()->addChild(older);
    seconds(5);
    BaseView* newer = popup();
    UiLayer::getInstance()->addChild(newer);
    MainLayer::getInstance()->getUINode()->addChild(BaseView::create());  // no backdrop: a badge
    BaseView* plain = BaseView::create();  // in the pop-up layer, with or without a backdrop
    UiLayer::getInstance()->addChild(plain);
    frames(1);
    EXPECT_EQ(rules->popupsOpenFor(5), std::vector<Node*>{older});
    EXPECT_EQ(rules->popupsOpenFor(0), (std::vector<Node*>{plain, newer, older}));
    older->setIsClose(true);  // on its way out
    frames(1);
    EXPECT_EQ(rules->popupsOpenFor(0), (std::vector<Node*>{plain, newer}));
}

// The photo pop-up takes every touch before a screen's dialog under it, so it is the one to close
// first; asked after the dialog, the monkey called the dialog stuck.
TEST_F(PlayRules, ThePhotoPopupIsAskedBeforeTheDialogUnderIt) {
    UiLayer::getInstance()->addSUINode(SUIView::create(), ADD_UI_SCALE);
    ASSERT_TRUE(PrintScreenView::open());
    frames(1);
    std::vector<Node*> popups = rules->popupsOpenFor(0);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups.front(), PrintScreenView::getOpen());
}

// A language choice marks the picker as leaving and leaves it for the curtain it starts to clear.
// Until then no player can change the screen; a change without a curtain (a jump only the driver can
// make) would strand the modal picker over the next screen, and the rules say so.
class LeavingPicker : public PlayRules {
protected:
    void SetUp() override {
        PlayRules::SetUp();
        UiLayer::getInstance()->addSUINode(LanguageView::create(), ADD_UI_SCALE);
        seconds(0.6);  // the opening animation
        ASSERT_NE(picker(), nullptr);
        ASSERT_TRUE(rules->popupOnScreen());
        Node* language = picker()->getUINode()->getChildByName("language");
        ASSERT_NE(language, nullptr);
        tap(centreOf(language));
        ASSERT_TRUE(picker() && picker()->getIsClose());
        ASSERT_TRUE(rules->popupsOpenFor(0).empty());
    }
    static LanguageView* picker() {
        for (Node* child : UiLayer::getInstance()->getChildren())
            if (auto* view = dynamic_cast<LanguageView*>(child)) return view;
        return nullptr;
    }
};

TEST_F(LeavingPicker, KeepsTheMonkeyFromJumpingUntilTheCurtainClearsIt) {
    EXPECT_TRUE(rules->popupOnScreen());
    for (int i = 0; i < 4 * 60; ++i) {
        frames(1);
        ASSERT_EQ(rules->check(), "") << "frame " << i;
    }
    EXPECT_EQ(picker(), nullptr);
    EXPECT_FALSE(rules->popupOnScreen());
}

TEST_F(LeavingPicker, StrandedByAChangeWithoutTheCurtain) {
    ScreenManager::getInstance()->changeScene(SCENE_DRESSUP, false);
    seconds(3.4);
    EXPECT_EQ(rules->check(), "");
    seconds(0.2);
    EXPECT_NE(rules->check().find("LanguageView is on its way out but still there"), std::string::npos);
}

// A pop-up is left by the back key, then the host closing a video, then a tap on each shown part.
TEST_F(PlayRules, TheMonkeyTriesEveryWayOutOfAPopup) {
    BaseView* popup = BaseView::create();
    popup->addGrayLayer();
    for (engine::Vec2 at : {engine::Vec2{100, 200}, engine::Vec2{300, 400}}) {
        Node* part = Node::create();
        part->setContentSize({10, 10});
        part->setPosition(at - engine::Vec2{5, 5});
        popup->addChild(part);
    }
    Node* hidden = Node::create();
    hidden->setContentSize({10, 10});
    hidden->setVisible(false);
    popup->addChild(hidden);
    UiLayer::getInstance()->addChild(popup);
    hosts::MonkeyMoves moves(1);
    EXPECT_EQ(moves.leave(*popup, 0), "key back\nwait 1\n");
    EXPECT_EQ(moves.leave(*popup, 1), "host video-closed\nwait 1\n");
    EXPECT_EQ(moves.leave(*popup, 2), "tap 100.0 200.0\nwait 1\n");
    EXPECT_EQ(moves.leave(*popup, 3), "tap 300.0 400.0\nwait 1\n");
    EXPECT_EQ(moves.leave(*popup, 4), "");
}

// Under an open pop-up no jump to another screen: no player can change the screen from there.
TEST_F(PlayRules, TheMonkeyDoesNotJumpUnderAPopup) {
    hosts::MonkeyMoves moves(5);
    int jumps = 0;
    for (int i = 0; i < 500; ++i) {
        std::string event = moves.next(i % 2 == 0);
        bool jump =
            event.find("scene ") != std::string::npos && event.find("app background") == std::string::npos;
        if (jump) ++jumps;
        EXPECT_FALSE(jump && i % 2 == 1) << event;
    }
    EXPECT_GT(jumps, 0);
}

TEST_F(PlayRules, TheMonkeyPlaysTheSameFromTheSameSeed) {
    hosts::MonkeyMoves first(7), second(7);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(first.next(), second.next()) << "event " << i;
}

// The exit dialog's exit button would end the run; no finger of the monkey goes down on it, also
// while the dialog is still sliding in.
TEST_F(PlayRules, TheMonkeyKeepsOffTheExitButton) {
    auto& events = director()->getEventDispatcher();
    events.keyPressed(engine::kKeyBack);
    events.keyReleased(engine::kKeyBack);
    std::vector<std::string> early, late;
    hosts::MonkeyMoves moves(3);
    frames(2);
    for (int i = 0; i < 300; ++i)
        early.push_back(moves.next());
    seconds(1);
    for (int i = 0; i < 300; ++i)
        late.push_back(moves.next());
    Node* dialog = director()->getRunningScene()->getChildByName("tuichu");
    ASSERT_NE(dialog, nullptr);
    Node* button = dialog->getChildByName("root")->getChildByName("tuichu")->getChildByName("tuichu");
    ASSERT_NE(button, nullptr);
    engine::Size size = button->getContentSize();
    engine::Vec2 low = button->convertToWorldSpace({0, 0}),
                 high = button->convertToWorldSpace({size.width, size.height});
    int downs = 0;
    for (const auto* batch : {&early, &late})
        for (const std::string& event : *batch) {
            std::istringstream lines(event);
            std::string word;
            float x, y;
            while (lines >> word) {
                if (word != "tap" && word != "down" && word != "down2" && word != "drag") continue;
                ASSERT_TRUE(lines >> x >> y);
                ++downs;
                EXPECT_FALSE(x >= low.x && x <= high.x && y >= low.y && y <= high.y) << x << " " << y;
            }
        }
    EXPECT_GT(downs, 300);
}

// On a window the exit button covers whole there is nowhere else to put a finger: the monkey gives
// up on each touch after a bounded number of tries and waits instead of looping for ever.
TEST_F(PlayRules, TheMonkeyWaitsWhenTheExitButtonCoversTheWindow) {
    director()->setWinSize({1, 1});
    auto& events = director()->getEventDispatcher();
    events.keyPressed(engine::kKeyBack);
    events.keyReleased(engine::kKeyBack);
    seconds(1);
    ASSERT_NE(director()->getRunningScene()->getChildByName("tuichu"), nullptr);
    hosts::MonkeyMoves moves(3);
    int waits = 0;
    for (int i = 0; i < 300; ++i) {
        std::string event = moves.next();
        for (const char* touch : {"tap ", "down ", "down2 ", "drag "})
            EXPECT_EQ(event.find(touch), std::string::npos) << event;
        waits += event.rfind("wait ", 0) == 0;
    }
    EXPECT_GT(waits, 100);
}
}  // namespace
