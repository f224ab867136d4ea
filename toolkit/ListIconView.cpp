/*
 * Builds a list entry from a picture and greys that picture while selected; the child name "icon"
 * links addFile to onClickEffect.
 */
#include "toolkit/ListIconView.h"

#include "engine/ui/Sprite.h"
#include "state/LockManager.h"
#include "toolkit/ListView.h"

using namespace engine;

namespace {
// The entry leaves a margin around its picture.
constexpr float kEntryMargin = 1.28f;
const Color3B kSelectedGrey{166, 166, 166};
}  // namespace

void ListIconView::onClick(Vec2) {}
void ListIconView::onClick() {}

ListView* ListIconView::getListView() const {
    // The cast is unchecked and relies on setListView having stored a ListView.
    return static_cast<ListView*>(listView.get());
}

void ListIconView::setListView(ListView* list) {
    listView = list;
}

void ListIconView::addFile(const std::string& name, float scale) {
    fileName = name;
    setAnchorPoint({0.5f, 0.5f});
    if (Sprite* icon = Sprite::create(name)) {
        icon->setName("icon");
        Size picture = icon->getContentSize();
        // A 100 × 50 picture at scale 0.5 gives a 64 × 32 entry, with the icon centred at (32,
        // 16).
        setContentSize({picture.width * kEntryMargin * scale, picture.height * kEntryMargin * scale});
        icon->setScale(scale);
        addChild(icon);
        Size size = getContentSize();
        icon->setPosition(size.width / 2, size.height / 2);
    }
    // Runs even when the picture could not be loaded.
    LockManager::getInstance()->addIconLock(this);
}

void ListIconView::onClickEffect(bool selected) {
    if (!isClickEffect) return;
    if (Node* icon = getChildByName("icon")) icon->setColor(selected ? kSelectedGrey : Color3B::white());
}
