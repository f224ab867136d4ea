/*
 * Fills a container's slots with apps from KQAppManager and keeps polling until there is something
 * to show. addApp waits for the list, picks the apps and hands each slot to addAppPng, which waits
 * for that app's icon. Both waits are tagged actions run on the container or the slot, so they end
 * with that node, and a new call stops the old wait by its tag before starting another. The rest
 * loads the view's tree, slides it in and out, and hides the banner while the view is on stage.
 */
#include "services/crosspromo/KQAppBaseView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/Scene.h"
#include "engine/core/TimedActions.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "services/KQAppManager.h"
#include "services/SDKManager.h"
#include "services/crosspromo/KQAppView.h"
#include "services/language/LanguageManager.h"
#include "state/DataManager.h"

using namespace engine;

namespace {
// Tags of the actions that wait: for the list on a container, for an icon on a slot.
constexpr int kListWaitTag = 6401;
constexpr int kIconWaitTag = 6402;
constexpr float kIconWidth = 80;
constexpr float kNameFontSize = 19;
const char* const kLoaderName = "loader_view";
// The service's names are drawn as they come: a name longer than a slot can show is cut (a name of
// thousands of characters would make a label of thousands of lines), and control characters (line
// breaks, tabs) become spaces.
constexpr std::size_t kMaxNameCharacters = 30;

// Counts characters, not bytes, and cuts only where a new one begins, so a multi-byte character is
// never split. A name of 30 letters passes whole; one of 31 becomes its first 30 and an ellipsis.
std::string shownName(const std::string& name) {
    std::string shown;
    std::size_t characters = 0;
    for (unsigned char byte : name) {
        // In UTF-8 the bytes after the first of a character have the form 10xxxxxx; any other byte
        // starts a new character.
        bool lead = (byte & 0xC0) != 0x80;
        if (lead && ++characters > kMaxNameCharacters) return shown + "\u2026";
        shown += byte < 0x20 || byte == 0x7F ? ' ' : char(byte);
    }
    return shown;
}

// Positions in the list of the apps a container of `slots` shows.
std::vector<int> choosePositions(int slots, int apps, int start, bool randomOrder) {
    std::vector<int> positions;
    // Random choice needs more apps from `start` on than there are slots. With 4 slots and 10
    // apps, start 0 gives four different random positions, while start 8 gives just 8 and 9, in
    // list order even when random order was asked for.
    if (slots < apps - start && randomOrder) {
        while (int(positions.size()) < slots) {
            int position = std::rand() % apps;
            // Draws again on a repeat, so no app appears twice. With a start of 0 or more the loop
            // ends, because there are then more apps than slots.
            if (std::find(positions.begin(), positions.end(), position) == positions.end())
                positions.push_back(position);
        }
    } else if (slots < apps - start) {
        for (int i = 0; i < slots; ++i)
            positions.push_back(start + i);
    } else {
        for (int i = std::max(start, 0); i < apps; ++i)
            positions.push_back(i);
    }
    return positions;
}

void addSpinner(Node* slot) {
    // addAppPng comes here on every pass of its wait; the name check keeps one spinner instead of
    // stacking a new one each time.
    if (slot->getChildByName(kLoaderName)) return;
    Sprite* spinner = Sprite::create("kqad/loading.png");
    if (!spinner) return;
    Size size = slot->getContentSize();
    spinner->setOpacity(100);
    spinner->setPosition(size.width / 2, size.height / 2);
    spinner->setName(kLoaderName);
    spinner->setScale(0.5f);
    // One turn takes two seconds, then the angle goes from 360 back to 0 so that each round starts
    // alike. The captured pointer stays valid because the action runs on the spinner itself.
    spinner->runAction(
        RepeatForever::create(Sequence::create({RotateTo::create(1, 180), RotateTo::create(1, 360),
                                                CallFunc::create([spinner] { spinner->setRotation(0); })})));
    slot->addChild(spinner);
}

void removeSpinner(Node* slot) {
    if (Node* spinner = slot->getChildByName(kLoaderName)) spinner->removeFromParent();
}
}  // namespace

void KQAppBaseView::addApp(Node* container, bool randomOrder, int start) {
    if (!container) return;
    container->stopActionByTag(kListWaitTag);
    for (Node* slot : container->getChildren())
        slot->setVisible(false);
    KQAppManager* manager = KQAppManager::getInstance();
    const auto& apps = manager->getAppList();
    showEmptyState(container, !manager->getListReplied() || apps.empty());
    if (!manager->getListReplied() || apps.empty()) {
        // A list that arrived empty is requested again on each retry; one that has not been
        // answered yet is only waited for.
        if (manager->getListReplied()) manager->onLoadAppHttp();
        // The view can go before the action fires, hence the weak reference. The container needs
        // none, since it runs the action.
        WeakRef<KQAppBaseView> self(this);
        Action* retry = Sequence::create({DelayTime::create(1), CallFunc::create([self, container] {
                                              if (self) self->addApp(container, true, 0);
                                          })});
        retry->setTag(kListWaitTag);
        container->runAction(retry);
        return;
    }
    const auto& slots = container->getChildren();
    std::vector<int> positions = choosePositions(int(slots.size()), int(apps.size()), start, randomOrder);
    // Copied first: filling a slot may run code that changes the list.
    std::vector<int> ids;
    for (int position : positions)
        ids.push_back(apps[position].appId);
    for (std::size_t j = 0; j < slots.size(); ++j) {
        Node* slot = slots[j];
        if (j >= ids.size()) {
            slot->setVisible(false);
            // A slot left over from a longer fill would otherwise keep polling for the app it
            // showed before.
            slot->stopActionByTag(kIconWaitTag);
            continue;
        }
        slot->setVisible(true);
        if (auto* name = dynamic_cast<Label*>(slot->getChildByName("name"))) {
            name->setString(shownName(manager->getApp(ids[j]).appName));
            name->setFontSize(kNameFontSize);
        }
        addAppPng(slot, ids[j]);
        // The tag ties the slot to its app: a click handler reads the id from here.
        slot->setTag(ids[j]);
    }
}

void KQAppBaseView::addAppPng(Node* slot, int id) {
    if (!slot) return;
    // Ends a wait for the slot's previous app, whose icon could otherwise land on the new one.
    slot->stopActionByTag(kIconWaitTag);
    KQAppManager* manager = KQAppManager::getInstance();
    KQAPP_TYPE app = manager->getApp(id);
    auto* icon = dynamic_cast<Sprite*>(slot->getChildByName("icon"));
    if (app.image) {
        removeSpinner(slot);
        if (!icon) return;
        float scale = placeholderScale(icon);
        icon->setLocalZOrder(-1);
        icon->setVisible(true);
        if (Texture* texture = Texture::create(*app.image)) icon->setTexture(texture, true);
        float width = icon->getContentSize().width;
        // Fits the icon to the size of the placeholder: a texture 160 wide with a placeholder
        // scale of 0.5 gets 80 / 160 * 0.5 = 0.25, so it is drawn 40 wide, as an 80-wide
        // placeholder at 0.5 would be. The width test avoids dividing by zero.
        if (width > 0) icon->setScale(kIconWidth / width * scale);
        return;
    }
    if (manager->getIconGivenUp(id)) {
        // Nothing more will come: the empty frame is better than a spinner for ever.
        removeSpinner(slot);
        if (icon) icon->setVisible(true);
        return;
    }
    addSpinner(slot);
    if (icon) {
        // Called only to record the scale while the icon is still as the tree made it.
        placeholderScale(icon);
        icon->setVisible(false);
    }
    // Runs again on each pass, about every 0.1 seconds, until the image is there or the icon is
    // given up.
    manager->onDownAppHttp(id);
    WeakRef<KQAppBaseView> self(this);
    Action* wait = Sequence::create({DelayTime::create(0.1), CallFunc::create([self, slot, id] {
                                         if (self) self->addAppPng(slot, id);
                                     })});
    wait->setTag(kIconWaitTag);
    slot->runAction(wait);
}

// The first call for an icon stores its horizontal scale and later calls return that value, so it
// has to come before the first setScale. Without it, each refill would multiply the scale left by
// the one before. Entries of destroyed icons are dropped first, which keeps the list from growing.
float KQAppBaseView::placeholderScale(Node* icon) {
    std::erase_if(placeholderScales_, [](const auto& entry) { return !entry.first; });
    for (const auto& [node, scale] : placeholderScales_)
        if (node.get() == icon) return scale;
    placeholderScales_.emplace_back(WeakRef<Node>(icon), icon->getScaleX());
    return icon->getScaleX();
}

Node* KQAppBaseView::findSlotAt(Node* container, Vec2 point) const {
    if (!container) return nullptr;
    // Tests the slot's children, not the slot node itself; the first slot in child order wins.
    for (Node* slot : container->getChildren())
        for (Node* child : slot->getChildren())
            if (getIsClickNode(child, point)) return slot;
    return nullptr;
}

std::string KQAppBaseView::wordsPicture(const std::string& stem) {
    return stem + "_" + LanguageManager::getInstance()->getCurrentWord() + ".png";
}

void KQAppBaseView::setWordsPicture(Node* node, const std::string& stem) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) sprite->setTexture(wordsPicture(stem));
}

void KQAppBaseView::showEmptyState(Node* container, bool empty) {
    Node* parent = container ? container->getParent() : nullptr;
    if (Node* kong = parent ? parent->getChildByName("kong") : nullptr) kong->setVisible(empty);
}

void KQAppBaseView::openAppView() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (KQAppView* list = KQAppView::create()) scene->addChild(list);
}

Node* KQAppBaseView::addUINode(const std::string& file, int align, int scale) {
    Node* ui = ReaderManager::getNodeFromStudio(file, align, scale, 680, 1024);
    if (!ui) return nullptr;
    setUINode(ui);
    addChild(ui);
    return ui;
}

void KQAppBaseView::onEnter() {
    SUIADView::onEnter();
    if (!hidesBanner_) return;
    // Read before hideBanner, which clears this very flag; onExit relies on the saved copy.
    bannerWanted_ = DataManager::getInstance()->getBannerVisible();
    SDKManager::hideBanner();
}

void KQAppBaseView::onExit() {
    if (hidesBanner_ && bannerWanted_) SDKManager::showBanner();
    SUIADView::onExit();
}

void KQAppBaseView::addComeAction() {
    Size win = Director::getInstance()->getWinSize();
    // Opacity doubles as the sliding flag: 254 looks the same as 255 but makes isSettled false
    // until the move ends.
    setOpacity(254);
    setPosition(-win.width, 0);
    runAction(Sequence::create({MoveTo::create(0.3, {0, 0}), CallFunc::create([this] { setOpacity(255); })}));
}

void KQAppBaseView::addExitAction() {
    Size win = Director::getInstance()->getWinSize();
    // Makes isSettled false again for the way out, after which the view removes itself.
    setOpacity(254);
    runAction(Sequence::create({MoveTo::create(0.3, {-win.width, 0}), RemoveSelf::create()}));
}
