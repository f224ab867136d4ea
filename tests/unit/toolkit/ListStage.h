#pragma once
// A small list screen of the tests' own: a strip loaded from a scene document in scenes/, on the
// running game, filled with entries that record their choices.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "app/views/ReaderManager.h"
#include "toolkit/ListView.h"

namespace game::testing {

class RecordingIcon : public ListIconView {
public:
    static RecordingIcon* create() { return engine::create<RecordingIcon>(); }
    void onClick(engine::Vec2 point) override { points.push_back(point); }
    void onClick() override { ++chosen; }

    std::vector<engine::Vec2> points;
    int chosen = 0;
};

class TestList : public ListView {
public:
    static TestList* create(const std::string& document, int align) {
        return engine::create<TestList>(document, align);
    }
    bool init(const std::string& document, int align) {
        document_ = document;
        align_ = align;
        return ListView::init();
    }
    void onRun() override {
        if (engine::Node* ui = ReaderManager::getNodeFromStudio(document_, align_, SCALE_SMALL, 680, 1024)) {
            setUINode(ui);
            addChild(ui);
        }
    }

private:
    std::string document_;
    int align_ = ALIGN_NONE;
};

// One entry of a filling: picture, number and lock name.
struct Entry {
    std::string file;
    int number;
    std::string lockName;
};

class ListStage : public ToolkitFixture {
protected:
    // A window 1.5 times the design, so that a pull of exactly 60 scaled points is exact in floats.
    bool launch() override {
        director()->setWinSize({1020, 1536});
        return true;
    }
    TestList* addList(LIST_DIRECTION direction) {
        bool vertical = direction == LIST_DIRECTION_VERTICAL;
        std::string document = this->document(vertical ? "list_vertical.csb" : "list_horizontal.csb");
        TestList* list = TestList::create(document, vertical ? ALIGN_RIGHT_BOTTOM : ALIGN_BOTTOM_CENTER);
        director()->getRunningScene()->addChild(list, 1000);
        frames(1);
        return list;
    }
    // Fills the list as a screen's filling does.
    static std::vector<RecordingIcon*> fill(ListView* list, const std::vector<Entry>& entries,
                                            LIST_DIRECTION direction, bool droped = true) {
        std::vector<ListIconView*> items;
        std::vector<RecordingIcon*> icons;
        for (const Entry& e : entries)
            icons.push_back(
                ListView::addListIcon<RecordingIcon>(items, list, e.file, 1.0f, e.number, 0, e.lockName));
        list->setIsDroped(droped);
        list->addIconView(&items, direction);
        return icons;
    }
    static std::vector<Entry> plainEntries(int count, const std::string& lockName = "") {
        std::vector<Entry> entries;
        for (int n = 1; n <= count; ++n)
            entries.push_back({"clear.png", n, lockName});
        return entries;
    }

    static float treeScale(ListView* list) { return list->getUINode()->getScale(); }
};

// Whether an entry shows itself chosen: its ring with the tick is up; either way its picture keeps
// its own colours.
inline bool ringed(const engine::Node* item) {
    const engine::Node* ring = item->getChildByName("xuanzhong");
    EXPECT_EQ(item->getChildByName("icon")->getColor(), engine::Color3B::white());
    return ring && ring->isVisible();
}

}  // namespace game::testing
