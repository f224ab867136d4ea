// Image-button menus driven through the event dispatcher.
#include "engine/ui/Menu.h"
#include "engine/core/Director.h"
#include "engine/ui/MenuItemImage.h"
#include "tests/unit/engine/render/RenderStage.h"

namespace engine::testing {
namespace {

// Sends touches through the director's dispatcher and records who got them: `taps` counts calls of
// the button's callback, `passedOn` counts touches that reached a listener behind the menu. A
// swallowed touch shows as `passedOn` standing still.
class MenuTest : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        // Resources is shared, so its search paths are dropped too; the short picture names then
        // resolve against this test's directory and "missing.png" stays missing.
        Resources::instance().setRoot(dir.path());
        Resources::instance().clearSearchPaths();
        writePicture(dir, "btn.png", solidImage(40, 20, kRed));
        writePicture(dir, "btn_down.png", solidImage(40, 20, kBlue));
        // Behind the menu: sees every touch the menu lets through.
        auto* below = TouchListener::create();
        // The comma expression counts the touch and then returns true, which claims it.
        below->onTouchBegan = [this](Touch*, Event*) { return ++passedOn, true; };
        events().addListenerWithFixedPriority(below, 1);
    }
    EventDispatcher& events() { return director()->getEventDispatcher(); }
    void tap(Vec2 at) {
        events().touchBegan(0, at);
        events().touchEnded(0, at);
    }
    // A button centred at (100, 100) in a menu on the scene.
    MenuItemImage* button() {
        auto* item = MenuItemImage::create("btn.png", "btn_down.png", [this](MenuItem* sender) {
            ++taps;
            lastSender = sender;
        });
        // At 40 × 20 around this centre the button covers x from 80 to 120 and y from 90 to 110,
        // the range behind the tap points in the tests.
        item->setPosition(100, 100);
        menu = Menu::create({item});
        scene->addChild(menu);
        return item;
    }

    TempDir dir;
    Menu* menu = nullptr;
    int taps = 0, passedOn = 0;
    MenuItem* lastSender = nullptr;
};

TEST_F(MenuTest, TapOnAnItemCallsItOnceAndSwallowsTheTouch) {
    MenuItemImage* item = button();
    EXPECT_EQ(item->getNormalImageName(), "btn.png");
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    tap({115, 105});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_EQ(passedOn, 0);
    tap({130, 100});  // just outside
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(passedOn, 1);
}

TEST_F(MenuTest, FiresOnlyWhenReleasedOverTheSameItem) {
    MenuItemImage* item = button();
    events().touchBegan(0, {100, 100});
    // Both pictures stay attached to the item, and pressing only swaps which of them is visible.
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    events().touchMoved(0, {200, 200});
    EXPECT_FALSE(item->isSelected()) << "pressed look goes while the finger is off the item";
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    events().touchEnded(0, {200, 200});
    EXPECT_EQ(taps, 0);

    events().touchBegan(0, {100, 100});
    events().touchMoved(0, {200, 200});
    // Coming back before the release arms the item again; (105, 95) is still inside the button,
    // though not where the touch began.
    events().touchMoved(0, {105, 95});
    EXPECT_TRUE(item->isSelected());
    events().touchEnded(0, {105, 95});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(item->isSelected());

    // Released over another item of the same menu: neither fires.
    auto* other = MenuItemImage::create("btn.png", "", [this](MenuItem*) { taps += 100; });
    // The other callback adds 100, so a wrong total would tell who fired: 2 for the first item,
    // 101 for this one.
    other->setPosition(200, 100);
    menu->addChild(other);
    events().touchBegan(0, {100, 100});
    events().touchEnded(0, {200, 100});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(other->getSelectedImage(), nullptr);
}

TEST_F(MenuTest, LetsTouchesThroughHiddenOrDisabledItemsAndMenus) {
    MenuItemImage* item = button();
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    Node* holder = Node::create();
    scene->addChild(holder);
    // Leaving the scene gives up the scene's reference, so this one keeps the menu alive until the
    // holder has taken it.
    menu->retain();
    menu->removeFromParent();
    holder->addChild(menu);
    menu->release();
    for (const Case& c : {Case{"hidden item", [&](bool on) { item->setVisible(on); }},
                          Case{"disabled item", [&](bool on) { item->setEnabled(on); }},
                          Case{"disabled menu", [&](bool on) { menu->setEnabled(on); }},
                          Case{"hidden menu", [&](bool on) { menu->setVisible(on); }},
                          Case{"hidden parent", [&](bool on) { holder->setVisible(on); }}}) {
        // One switch is off at a time and is turned on again at the end of the turn, so each case
        // stands on its own.
        c.set(false);
        int before = passedOn;
        tap({100, 100});
        EXPECT_EQ(taps, 0) << c.what;
        EXPECT_EQ(passedOn, before + 1) << c.what;
        c.set(true);
    }
    // With everything switched on again the same tap fires, so the silence above came from the
    // switches.
    tap({100, 100});
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuTest, ItemsOfACollapsedMenuTakeNoTouch) {
    // Scaled to nothing, as a pop-up is before it grows in: the item is nowhere on screen, so a tap at
    // the spot its own space would have without the scale must not reach it.
    button();
    Node* holder = Node::create();
    scene->addChild(holder);
    menu->retain();
    menu->removeFromParent();
    holder->addChild(menu);
    menu->release();
    // A scale of 0 has no inverse, so a touch cannot be mapped back into the menu's space.
    holder->setScale(0);
    // (20, 10) is the middle of the item's own 40 × 20 rectangle and (100, 100) is its place in
    // the menu; a touch used without a valid mapping could hit at either.
    tap({20, 10});
    tap({100, 100});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(passedOn, 2);
    holder->setScale(1);
    tap({100, 100});
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuTest, FrontMostItemWinsAndPressedPictureIsOptional) {
    MenuItemImage* back = button();
    int front = 0;
    auto* top = MenuItemImage::create("btn.png", "missing.png", [&](MenuItem*) { ++front; });
    // This button covers x from 90 to 130 and the first one 80 to 120, so a tap at x = 105 lies on
    // both and the drawing order decides.
    top->setPosition(110, 100);
    menu->addChild(top);
    EXPECT_EQ(top->getSelectedImage(), nullptr) << "a missing pressed picture is left out";
    tap({105, 100});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(taps, 0);
    // A lower order moves it behind the first button, so the same tap now goes to the other item.
    top->setLocalZOrder(-1);
    tap({105, 100});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(lastSender, back);
    // Unlike the pressed picture, the normal one is required: without it there is no item.
    EXPECT_EQ(MenuItemImage::create("missing.png"), nullptr);
}

TEST_F(MenuTest, SurvivesACallbackThatRemovesTheMenu) {
    MenuItemImage* item = button();
    // The callback removes the menu while that menu is still handling the touch, so menu and item
    // have to last until the call returns.
    item->setCallback([this](MenuItem*) {
        ++taps;
        menu->removeFromParent();
    });
    tap({100, 100});
    // After the drain `menu` and `item` may point at destroyed objects, so only the counters and
    // the scene are used from here on.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap({100, 100});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(passedOn, 1);
}

}  // namespace
}  // namespace engine::testing
