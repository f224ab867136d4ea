/*
 * Shows a scrolling list of apps that fills itself in when the data arrives. onRun builds the
 * background, the back button and the scroll view, then decodeApp polls the manager until there is
 * a list and hands over to addIcon, which adds the rows and resizes the scroll content. Touches on
 * the list are passed to the scroll view by hand, and the release decides whether it was a tap on
 * an app or a drag.
 */
#include "services/crosspromo/KQAppView.h"

#include <cmath>

#include "app/effects/EffectManager.h"
#include "app/sound/SoundManager.h"
#include "app/views/ReaderManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "engine/ui/Sprite.h"
#include "services/KQAppManager.h"

using namespace engine;

namespace {
// Marks the pending retry action so that decodeApp can find and stop it.
constexpr int kRetryTag = 6403;
constexpr int kRowSlots = 4;
}  // namespace

void KQAppView::onRun() {
    addGrayLayer();
    KQAppManager::getInstance()->onClickAppHttp();
    Director* director = Director::getInstance();
    Size win = director->getWinSize();
    Rect safe = director->getSafeAreaRect();
    // Height of the strip above the safe area: with a window 1000 high and a safe area from 30 to
    // 950, it is 50.
    float topInset = win.height - (safe.minY() + safe.size.height);

    Node* background = ReaderManager::getNodeFromStudio("kqad/kqad_shuping/kqad_app_bj.csb", ALIGN_CENTER,
                                                        SCALE_BIG, 680, 1024);
    Node* ui = ReaderManager::getNodeFromStudio("kqad/kqad_shuping/kqad_app.csb", ALIGN_TOP_CENTER,
                                                SCALE_SMALL, 680, 1024);
    if (ui) {
        setUINode(ui);
        setWordsPicture(ui->getChildByName("biaoti"), "kqad/kqad_shuping/moregames");
    }
    if (background) {
        setUIBgNode(background);
        addChild(background);
    }
    if (Node* back = ReaderManager::getNodeFromStudio("kqad/kqad_shuping/kqad_app_fanhui.csb", ALIGN_LEFT_TOP,
                                                      SCALE_SMALL, 680, 1024)) {
        back->setPositionY(back->getPositionY() - topInset);
        addChild(back, 2, "fanhui");
    }
    ScrollView* scroll = ScrollView::create({win.width, win.height - std::trunc(topInset)});
    scroll->setName("scroll_view");
    scroll->setAnchorPoint({0, 0});
    scroll->setPosition(0, 0);
    scroll->setSwallowTouches(false);
    scroll->setDirection(ScrollDirection::Vertical);
    addChild(scroll);
    scrollView_ = scroll;
    // The layout goes inside the scroll container, not on the view, so the title and rows move
    // with the list; the back button is a child of the view and stays put.
    if (ui) scroll->getContainer()->addChild(ui);
    decodeApp();
    addComeAction();
}

Node* KQAppView::backButton() const {
    Node* back = getChildByName("fanhui");
    return back ? back->getChildByName("fanhui") : nullptr;
}

Node* KQAppView::rowsContainer() const {
    return getUINode() ? getUINode()->getChildByName("app") : nullptr;
}

void KQAppView::decodeApp() {
    // Drops a retry still waiting, so that calling this directly never leaves two polling chains
    // running.
    stopActionByTag(kRetryTag);
    KQAppManager* manager = KQAppManager::getInstance();
    bool ready = manager->getListReplied() && !manager->getAppList().empty();
    showEmptyState(rowsContainer(), !ready);
    if (ready) {
        addIcon();
        return;
    }
    // A reply with no apps in it triggers a new request; while no reply has come, the view only
    // waits and looks again.
    if (manager->getListReplied()) manager->onLoadAppHttp();
    Action* retry = Sequence::create({DelayTime::create(1), CallFunc::create([this] { decodeApp(); })});
    retry->setTag(kRetryTag);
    runAction(retry);
}

void KQAppView::addIcon() {
    Node* rows = rowsContainer();
    ScrollView* scroll = scrollView_.get();
    if (!rows || !scroll) return;
    int apps = int(KQAppManager::getInstance()->getAppList().size());
    // Rounds up: 4 apps give 1 row, 5 give 2. decodeApp comes here only with a non-empty list.
    int rowCount = (apps - 1) / kRowSlots + 1;
    for (int k = 0; k < rowCount; ++k) {
        Node* row = ReaderManager::getNodeFromStudio("kqad/kqad_shuping/kqad_app_icon.csb", ALIGN_NONE,
                                                     SCALE_NONE, 680, 1024);
        if (!row) return;
        // Rows sit 200 apart, at -100, -300, -500, and start at app 0, 4, 8.
        row->setPosition(0, -100.0f - 200.0f * k);
        rows->addChild(row);
        addApp(row->getChildByName("app"), false, kRowSlots * k);
    }
    Size win = Director::getInstance()->getWinSize();
    // A point 120 below the last row's origin, in this view's coordinates; for two rows it is -420
    // in the rows' own space. Only its y is used.
    Vec2 bottom = convertToNodeSpace(rows->convertToWorldSpace({340, -200.0f * (rowCount - 1) - 220}));
    // From the window's top down to that point, plus a margin of 20: a window of 1000 with the
    // bottom at -300 gives 1320.
    float contentHeight = win.height - bottom.y + 20;
    scroll->setContainerSize({win.width, contentHeight});
    Node* ui = getUINode();
    // The layout was placed for the window's height, so it moves up by the difference (320 in that
    // example) to keep its distance from the top of the content. The shift is relative, so this
    // must run once per view.
    ui->setPositionY(ui->getPositionY() + contentHeight - win.height);
    scroll->setContentOffset(scroll->minContainerOffset());
}

bool KQAppView::onTouchBegan(Touch* touch, Event* event) {
    setClickNode(nullptr);
    if (!isSettled()) return true;
    if (getIsClickNode(backButton(), touch->getLocation())) {
        setClickNode(backButton());
        return true;
    }
    if (ScrollView* scroll = scrollView_.get()) scroll->onTouchBegan(touch, event);
    touchStart_ = touch->getLocation();
    // The view itself as click node means the touch belongs to the list; onTouchMoved and
    // onTouchEnded test for it.
    setClickNode(this);
    return true;
}

void KQAppView::onTouchMoved(Touch* touch, Event* event) {
    if (getClickNode() != this) return;
    if (ScrollView* scroll = scrollView_.get()) scroll->onTouchMoved(touch, event);
}

void KQAppView::onTouchEnded(Touch* touch, Event* event) {
    Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (!clicked) return;
    if (clicked == backButton()) {
        SoundManager::getInstance()->playClickToolDouDou();
        EffectManager::getInstance()->playToFlatToInit(clicked, 1, 1);
        addExitAction();
        return;
    }
    if (clicked != this) return;
    // The scroll view gets its release before the tap test, so a drag is finished there whichever
    // way the test goes.
    if (ScrollView* scroll = scrollView_.get()) scroll->onTouchEnded(touch, event);
    Vec2 at = touch->getLocation();
    // Only the start and end points count: 15 across and 10 up is a tap, 25 on either axis is a
    // drag, and exactly 20 still passes as a tap.
    if (std::abs(at.x - touchStart_.x) > kTapDistance || std::abs(at.y - touchStart_.y) > kTapDistance)
        return;
    Node* rows = rowsContainer();
    if (!rows) return;
    for (Node* row : rows->getChildren()) {
        if (Node* slot = findSlotAt(row->getChildByName("app"), at)) {
            SoundManager::getInstance()->playClickToolDouDou();
            KQAppManager::getInstance()->clickApp(slot->getTag());
            return;
        }
    }
}
