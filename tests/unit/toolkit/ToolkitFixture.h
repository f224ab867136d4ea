#pragma once
// Trays built from the small scene documents in scenes/ (laid out in window points and loaded
// unscaled at the origin), put on an empty screen of the running game, with fingers by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/app/GameFixture.h"
#include "app/layers/EffectLayer.h"
#include "app/layers/MainLayer.h"
#include "app/screens/ScreenManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/EventDispatcher.h"
#include "toolkit/MoveToolView.h"

namespace game::testing {

// A tray that records its hooks and, when asked, takes drags the way the step screens do: the
// pressed tool becomes the drop node and its copy follows the finger.
template <class Tray>
class RecordingTray : public Tray {
public:
    static RecordingTray* create(const std::string& document) {
        return engine::create<RecordingTray>(document);
    }
    bool init(const std::string& document) {
        document_ = document;
        return Tray::init();
    }
    void onRun() override {
        engine::Node* tree =
            ReaderManager::getNodeFromStudio(document_, ALIGN_LEFT_BOTTOM, SCALE_NONE, 680, 1024);
        if (!tree) return;
        this->setUINode(tree);
        this->addChild(tree);
    }
    bool onToolDropBegan(engine::Touch* touch) override {
        dropOffers.push_back(this->getClickNode());
        if (!takeDrags) return false;
        this->setDropNode(this->getClickNode());
        return this->onDropBegin(touch, "", false, 0, 1.2f, false);
    }
    void onToolDropMoved(engine::Touch* touch) override {
        ++dropMoves;
        tips.push_back(this->getDropTip(touch, -0.3f, 0.3f));
        this->onDropMove(touch);
    }
    void onToolDropEnded(engine::Touch* touch) override {
        ++dropEnds;
        this->onDropEnd(touch);
    }
    void onToolClick(engine::Touch*) override { clicks.push_back(this->getClickNode()); }

    // A tool by group, name and tag.
    engine::Node* tool(const std::string& group, const std::string& name, int tag = -1) const {
        engine::Node* container = this->getToolNode();
        engine::Node* g = container ? container->getChildByName(group) : nullptr;
        if (g)
            for (engine::Node* child : g->getChildren())
                if (child->getName() == name && (tag < 0 || child->getTag() == tag)) return child;
        ADD_FAILURE() << "no tool " << group << "/" << name << "#" << tag;
        return nullptr;
    }

    bool takeDrags = false;
    std::vector<engine::Node*> dropOffers, clicks;
    int dropMoves = 0, dropEnds = 0;
    // Where the copy's tip (−0.3 w sx, +0.3 h sy from the finger) was at each move.
    std::vector<engine::Vec2> tips;

private:
    std::string document_;
};

using Tray = RecordingTray<ToolView>;
using Pager = RecordingTray<MoveToolView>;

class ToolkitFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(4);  // past the logo and its curtain
        ScreenManager::getInstance()->changeScene(SCENE_NO_SCREEN, false);
        frames(1);
    }

    static std::string document(const std::string& name) { return std::string(TOOLKIT_SCENES) + "/" + name; }

    // A tray made the way a step screen makes one, as the current screen.
    template <class T>
    T* show(const std::string& file) {
        T* tray = T::create(document(file));
        MainLayer::getInstance()->addUINode(tray);
        frames(1);
        return tray;
    }

    // Fingers by hand, each followed by one frame.
    void down(engine::Vec2 at, int finger = 0) {
        events().touchBegan(finger, at);
        frames(1);
    }
    void move(engine::Vec2 at, int finger = 0) {
        events().touchMoved(finger, at);
        frames(1);
    }
    void up(engine::Vec2 at, int finger = 0) {
        events().touchEnded(finger, at);
        frames(1);
    }
    static engine::EventDispatcher& events() { return director()->getEventDispatcher(); }

    static engine::Node* dropView() { return EffectLayer::getInstance()->getChildByName("drop_view"); }
    static int dropViews() {
        int n = 0;
        for (engine::Node* child : EffectLayer::getInstance()->getChildren())
            n += child->getName() == "drop_view";
        return n;
    }
    // Window points for a design pull: 60 design points are this many on the 1080 × 1920 window.
    static float scaled(float points) {
        return points * ScreenManager::getInstance()->getScreenSmallScale(680, 1024);
    }
    static engine::Vec2 world(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
};

}  // namespace game::testing
