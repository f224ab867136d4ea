#include "state/album/AlbumView.h"

#include <algorithm>
#include <cmath>

#include "app/layers/EffectLayer.h"
#include "app/layers/UiLayer.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/FileRead.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "services/crosspromo/ParentalGateView.h"
#include "services/language/LanguageManager.h"
#include "workshop/pattern/PlayedPattern.h"

using namespace engine;

namespace {
constexpr int kColumns = 3;
constexpr float kPitch = 180;        // design points from one cell to the next
constexpr Size kGridSize{540, 728};  // the scroll view on the board ("grid")
constexpr float kThumbBox = 140;     // the thumbnail inside its mount
constexpr Size kLargeBox{520, 560};  // the picture shown large ("big/picture")
constexpr float kSlop = 20;          // window points a press may move and stay a press
constexpr int kHoldTag = 3701;
constexpr int kThumbnailsAtOpen = 3 * kColumns * 2;  // the rows in view and the next ones
constexpr int kThumbnailsPerFrame = kColumns * 2;
// Any PNG of the album is read whole; a larger file is none of ours.
constexpr std::size_t kMaxPictureBytes = 32u << 20;

// A picture of the album folder as a sprite, decoded under the rules for pictures from outside the
// game (the folder is the user's); null when it is missing or damaged.
Sprite* albumPicture(const std::string& path, int maxSide) {
    std::vector<uint8_t> bytes;
    Image image;
    if (!readFileBytes(path, bytes, kMaxPictureBytes) ||
        !Image::decode(bytes, image, Image::outsideRules(maxSide)))
        return nullptr;
    Texture* texture = Texture::create(image);
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

// Scales `sprite` to fit the box, keeping its proportions.
void fit(Node* sprite, Size box) {
    Size size = sprite->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    sprite->setScale(std::min(box.width / size.width, box.height / size.height));
}

// Shows only the child tagged with the player's language.
void showLanguage(Node* words) {
    if (!words) return;
    int language = LanguageManager::getInstance()->getCurrentLanguage();
    for (Node* picture : words->getChildren())
        picture->setVisible(picture->getTag() == language);
}
}  // namespace

void AlbumView::open() {
    UiLayer::getInstance()->addSUINode(AlbumView::create(), ADD_UI_SCALE);
}

void AlbumView::onRun() {
    setName("album");
    addGrayLayer();
    Node* ui = ReaderManager::getNodeFromStudio("album/album.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    showLanguage(node("title"));
    showLanguage(node("remove"));
    buildGrid();
}

Node* AlbumView::node(const char* name) const {
    return getUINode() ? getUINode()->findDescendantByName(name) : nullptr;
}

void AlbumView::buildGrid() {
    Node* spot = node("grid");
    if (!spot) return;
    ScrollView* scroll = ScrollView::create(kGridSize);
    scroll->setDirection(ScrollDirection::Vertical);
    // The pop-up's own listener comes first and hands the touches on.
    scroll->setTouchEnabled(false);
    spot->addChild(scroll);
    scroll_ = scroll;
    for (const album::Entry& entry : store_.entries()) {
        Sprite* mount = Sprite::create("album/cell.png");
        mount->setName("entry");
        scroll->getContainer()->addChild(mount);
        cells_.push_back({entry, mount, false});
    }
    layOut();
    scroll->setContentOffset(scroll->minContainerOffset());
    loadThumbnails(kThumbnailsAtOpen);
    schedule([this](float) { loadThumbnails(kThumbnailsPerFrame); }, "thumbnails");
}

void AlbumView::layOut() {
    ScrollView* scroll = scroll_.get();
    if (!scroll) return;
    cells_.erase(std::remove_if(cells_.begin(), cells_.end(),
                                [](const Cell& c) {
                                    // Taken out of the grid: gone, or off its container until released.
                                    return !c.node || !c.node->getParent();
                                }),
                 cells_.end());
    int rows = (int(cells_.size()) + kColumns - 1) / kColumns;
    float height = std::max(kGridSize.height, rows * kPitch);
    Vec2 offset = scroll->getContentOffset();
    float fromTop = scroll->getContainerSize().height + offset.y;
    scroll->setContainerSize({kGridSize.width, height});
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        Node* cell = cells_[i].node.get();
        cell->setTag(int(i) + 1);
        cell->setPosition(
            {kPitch * (float(i % kColumns) + 0.5f), height - kPitch * (float(i / kColumns) + 0.5f)});
    }
    // The same rows stay in view when an entry leaves.
    scroll->setContentOffset({0, fromTop - height});
}

void AlbumView::loadThumbnails(int budget) {
    ScrollView* scroll = scroll_.get();
    if (!scroll) return;
    // The container's y range in view, a row more on each side.
    float low = -scroll->getContentOffset().y - kPitch, high = low + kGridSize.height + 2 * kPitch;
    bool gone = false;
    for (Cell& cell : cells_) {
        if (budget <= 0) break;
        Node* mount = cell.node.get();
        if (cell.loaded || !mount || mount->getPositionY() < low || mount->getPositionY() > high) continue;
        --budget;
        cell.loaded = true;
        Sprite* thumb = albumPicture(store_.thumbnailPath(cell.entry.id), album::AlbumStore::kThumbSide);
        if (!thumb) {
            mount->removeFromParent();
            gone = true;
            continue;
        }
        thumb->setName("thumb");
        fit(thumb, {kThumbBox, kThumbBox});
        Size box = mount->getContentSize();
        thumb->setPosition({box.width / 2, box.height / 2 + 2});
        mount->addChild(thumb);
    }
    if (gone) layOut();
}

void AlbumView::onEnter() {
    // The screen's twinkling stars would show through the board.
    EffectLayer::getInstance()->setVisible(false);
    if (!keys_ || !keys_->isRegistered()) {
        keys_ = KeyboardListener::create();
        keys_->onKeyReleased = [this](int key, Event* event) {
            if (key != kKeyBack) return;
            // The back key leaves the album, not the game.
            event->stopPropagation();
            if (shown_ >= 0)
                hideLarge();
            else
                close();
        };
        Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(keys_.get(), this);
    }
    SUIView::onEnter();
}

void AlbumView::onExit() {
    EffectLayer::getInstance()->setVisible(true);
    SUIView::onExit();
}

int AlbumView::cellAt(Vec2 point) const {
    ScrollView* scroll = scroll_.get();
    // Cells scrolled out of the view are clipped away: only the view's rectangle takes a press.
    if (!scroll || !scroll->getBoundingBox().containsPoint(scroll->getParent()->convertToNodeSpace(point)))
        return -1;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (getIsClickNode(cells_[i].node.get(), point)) return int(i);
    return -1;
}

// The remove button is a holder of one picture per language with no size of its own: it is hit
// where its shown picture is.
bool AlbumView::hitsButton(Node* button, Vec2 point) const {
    if (getIsClickNode(button, point)) return true;
    if (!button || !button->isVisible()) return false;
    for (Node* child : button->getChildren())
        if (getIsClickNode(child, point)) return true;
    return false;
}

bool AlbumView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    pressedCell_ = -1;
    scrolling_ = false;
    if (getIsClose() || !getUINode()) return true;  // modal until it is gone
    Vec2 at = touch->getLocation();
    if (Node* closeButton = node("close"); getIsClickNode(closeButton, at)) {
        setClickNode(closeButton);
        return true;
    }
    if (shown_ >= 0) {
        for (const char* name : {"print", "remove"})
            if (Node* button = node(name); hitsButton(button, at)) {
                setClickNode(button);
                return true;
            }
        setClickNode(node("big"));  // anywhere else puts the picture back
        return true;
    }
    ScrollView* scroll = scroll_.get();
    if (scroll && scroll->onTouchBegan(touch, nullptr)) scrolling_ = true;
    pressedCell_ = cellAt(at);
    pressedAt_ = at;
    if (pressedCell_ >= 0) {
        Action* hold = runAction(
            Sequence::create({DelayTime::create(kHoldSeconds), CallFunc::create([this] { onHeld(); })}));
        hold->setTag(kHoldTag);
    }
    return true;
}

void AlbumView::onTouchMoved(Touch* touch, Event*) {
    if (scrolling_ && scroll_) scroll_->onTouchMoved(touch, nullptr);
    if (pressedCell_ >= 0 && touch->getLocation().distance(pressedAt_) > kSlop) {
        pressedCell_ = -1;  // a drag scrolls, it is no press
        stopActionByTag(kHoldTag);
    }
}

void AlbumView::onTouchEnded(Touch* touch, Event*) {
    stopActionByTag(kHoldTag);
    if (scrolling_ && scroll_) scroll_->onTouchEnded(touch, nullptr);
    scrolling_ = false;
    int pressed = pressedCell_;
    pressedCell_ = -1;
    if (pressed >= 0 && pressed == cellAt(touch->getLocation())) {
        showLarge(pressed, false);
        return;
    }
    Node* clicked = getReleasedClickNode(touch);
    if (!clicked) return;
    const std::string& name = clicked->getName();
    if (name == "close") {
        close();
    } else if (name == "big") {
        hideLarge();
    } else if (name == "print") {
        SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
        pattern::offerPattern(cells_[std::size_t(shown_)].entry.toy);
    } else if (name == "remove") {
        askRemove();
    }
}

void AlbumView::onTouchCancelled(Touch* touch, Event*) {
    stopActionByTag(kHoldTag);
    if (scrolling_ && scroll_) scroll_->onTouchCancelled(touch, nullptr);
    scrolling_ = false;
    pressedCell_ = -1;
}

void AlbumView::onHeld() {
    int pressed = pressedCell_;
    pressedCell_ = -1;  // the lift that follows is no tap
    if (scroll_) scroll_->abandonTouch();
    scrolling_ = false;
    if (pressed >= 0) showLarge(pressed, true);
}

void AlbumView::showLarge(int index, bool offerRemove) {
    Node* big = node("big");
    Node* holder = node("picture");
    if (!big || !holder || index < 0 || index >= int(cells_.size())) return;
    const album::Entry& entry = cells_[std::size_t(index)].entry;
    Sprite* picture = albumPicture(store_.picturePath(entry.id), Image::kMaxSide);
    if (!picture) return;  // gone since the album opened: the thumbnail stays, nothing opens
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    holder->removeAllChildren();
    fit(picture, kLargeBox);
    holder->addChild(picture);
    shown_ = index;
    if (Node* print = node("print")) print->setVisible(!offerRemove && entry.kind == album::Kind::toy);
    if (Node* remove = node("remove")) remove->setVisible(offerRemove);
    big->setVisible(true);
    big->setScale(0.6f);
    big->runAction(ScaleTo::create(0.2, 1));
}

void AlbumView::hideLarge() {
    if (Node* big = node("big")) big->setVisible(false);
    if (Node* holder = node("picture")) holder->removeAllChildren();
    shown_ = -1;
}

void AlbumView::askRemove() {
    if (shown_ < 0) return;
    int id = cells_[std::size_t(shown_)].entry.id;
    WeakRef<AlbumView> self(this);
    // Removing is for grown-ups, whether or not the gate guards the ways out of the game.
    ParentalGateView::ask([self, id] {
        AlbumView* view = self.get();
        if (!view || !view->store_.remove(id)) return;
        for (Cell& cell : view->cells_)
            if (cell.entry.id == id && cell.node) cell.node->removeFromParent();
        view->hideLarge();
        view->layOut();
    });
}

void AlbumView::close() {
    SoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    UiLayer::getInstance()->removeSUINode(this, ADD_UI_SCALE, {});
}

HintAction AlbumView::getNextAction() {
    if (shown_ >= 0) return HintAction::tap(node("frame"));
    if (!cells_.empty() && cells_.front().node) return HintAction::tap(cells_.front().node.get());
    return HintAction::tap(node("close"));
}
