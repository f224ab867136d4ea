/*
 * Pages the tray by moving its container sideways, on top of the tap and drag logic of ToolView.
 * Moves and ends go to the base class first, and the click node then decides: while it is set the
 * finger slides the tray, once it is cleared the paging stops. The touch end picks currentPage,
 * and onInitPage brings the container, the dots and the page hook in line with it.
 */
#include "toolkit/MoveToolView.h"

#include "engine/core/Director.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
constexpr float kPageWidth = 680;
constexpr double kSlideSeconds = 0.2, kScrollInSecondsPerPage = 0.4;

// Page 1 puts the container at 0, page 3 at (1 - 3) × 680 = -1360.
float pageX(int page) {
    return (1 - page) * kPageWidth;
}
}  // namespace

void MoveToolView::onDecodePage() {}

Node* MoveToolView::pageTree() {
    return getUINode() ? getUINode() : this;
}

void MoveToolView::onEnter() {
    ToolView::onEnter();
    // Has to follow the base call, which sets TOOL_DROP_BEGAN; with that type a press could start
    // a drag before the finger had a chance to swipe.
    dropType = TOOL_DROP_PULL;
}

void MoveToolView::onInitPage(bool animated) {
    if (Node* container = getToolNode()) {
        float y = container->getPositionY();
        double seconds = kSlideSeconds;
        if (!animated) {
            container->setPositionX(pageX(maxPage));
            seconds = maxPage * kScrollInSecondsPerPage;
        }
        container->stopAllActions();
        container->runAction(MoveTo::create(seconds, {pageX(currentPage), y}));
    }

    if (!dots) {
        dots = Node::create();
        pageTree()->addChild(dots.get());
    }
    dots->removeAllChildren();
    for (int i = 1; i <= maxPage; ++i) {
        Sprite* dot = Sprite::create(i == currentPage ? "common/page_c.png" : "common/page_n.png");
        if (!dot) continue;
        Size size = dot->getContentSize();
        // Centres the row: with dots 20 wide and 3 pages the step is 30 and the first dot sits at
        // (680 - 90) / 2 = 295.
        dot->setPosition(1.5f * size.width * (i - 1) + (kPageWidth - 1.5f * size.width * maxPage) / 2,
                         0.75f * size.height);
        dots->addChild(dot);
    }

    if (currentPage != lastPage) {
        // Stored before the hook runs, so a hook that calls onInitPage for the same page does not
        // trigger itself again.
        lastPage = currentPage;
        onDecodePage();
    }
}

bool MoveToolView::onTouchBegan(Touch* touch, Event* event) {
    if (ToolView::onTouchBegan(touch, event)) return true;
    Node* bg = findInTree("bg");
    if (!getIsClickNode(bg, touch->getLocation())) return false;
    setClickNode(bg);
    return true;
}

void MoveToolView::onTouchMoved(Touch* touch, Event* event) {
    bool pressing = getClickNode() != nullptr;
    ToolView::onTouchMoved(touch, event);
    if (!pressing) return;
    if (!getClickNode()) {
        onInitPage(true);  // a drag has just started: the tray goes back under it
        return;
    }
    Node* container = getToolNode();
    if (!container) return;
    float treeScale = pageTree()->getScaleX();
    float followed = (touch->getLocation().x - touchStartX) / (treeScale != 0 ? treeScale : 1);
    float pageOffset = 0;
    if (Node* page = container->getChildByName("tool" + std::to_string(currentPage)))
        pageOffset = page->getPositionX();
    // On page 2, whose group is at x = 680, a slide of -100 puts the container at -780.
    container->setPositionX(followed - pageOffset);
}

void MoveToolView::onTouchEnded(Touch* touch, Event* event) {
    ToolView::onTouchEnded(touch, event);
    if (!getClickNode()) return;
    float swipe = touch->getLocation().x - touchStartX;
    // In a window 700 wide a slide must exceed 100 to turn the page; a shorter one leaves
    // currentPage alone and onInitPage slides the tray back.
    float turn = Director::getInstance()->getWinSize().width / 7;
    if (currentPage > 1 && swipe > turn) --currentPage;
    if (currentPage < maxPage && -swipe > turn) ++currentPage;
    onInitPage(true);
}
