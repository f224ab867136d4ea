/*
 * Builds a list entry from a picture and marks it as chosen. addFile sizes the entry around its
 * picture and registers it with the lock manager; onClickEffect later fits a ring to that size, so
 * addFile has to come first.
 */
#include "toolkit/ListIconView.h"

#include <algorithm>

#include "engine/ui/Sprite.h"
#include "state/LockManager.h"
#include "toolkit/ListView.h"

using namespace engine;

namespace {
// The entry leaves a margin around its picture.
constexpr float kEntryMargin = 1.28f;
// The chosen entry wears a bright ring with a tick: a grey tint would change the colour it offers.
const char* const kRingName = "xuanzhong";
const char* const kRingPicture = "list_xuanzhong.png";
}  // namespace

void ListIconView::onClick(Vec2) {}
void ListIconView::onClick() {}

// The unchecked cast holds as long as listView is set only through setListView, which takes
// nothing but a ListView.
ListView* ListIconView::getListView() const {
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
        // A picture 100 wide at scale 0.5 shows 50 wide in an entry of 64, leaving 7 on each side.
        setContentSize({picture.width * kEntryMargin * scale, picture.height * kEntryMargin * scale});
        icon->setScale(scale);
        addChild(icon);
        Size size = getContentSize();
        icon->setPosition(size.width / 2, size.height / 2);
    }
    LockManager::getInstance()->addIconLock(this);
}

void ListIconView::onClickEffect(bool selected) {
    if (!isClickEffect) return;
    Node* ring = getChildByName(kRingName);
    // The ring is made on the first selection and afterwards only shown or hidden; deselecting an
    // entry that never had one does nothing.
    if (!ring && selected) {
        ring = Sprite::create(kRingPicture);
        if (!ring) return;
        Size size = getContentSize();
        Size picture = ring->getContentSize();
        if (picture.width > 0 && picture.height > 0)
            ring->setScale(std::min(size.width / picture.width, size.height / picture.height));
        ring->setName(kRingName);
        ring->setPosition(size.width / 2, size.height / 2);
        // Over the picture.
        addChild(ring, 1);
    }
    if (ring) ring->setVisible(selected);
}
