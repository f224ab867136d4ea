/*
 * Keeps the table of locked choices and opens them one at a time through rewarded videos. A tap
 * goes to startVideo, which remembers the tapped node in openLock and puts up a spinner;
 * onRewardVideoClose takes the spinner down and, after a full viewing, hands the node to unlock.
 * List entries and plain nodes share this path and differ only in where their name and number come
 * from. The spinner's presence on the UI layer also tells onEnterForeground that a video is still
 * unreported.
 */
#include "state/LockManager.h"

#include "app/layers/EffectLayer.h"
#include "app/layers/UiLayer.h"
#include "app/sound/SoundManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/TimedActions.h"
#include "services/SDKManager.h"
#include "state/DataManager.h"
#include "state/locks/LockView.h"
#include "state/locks/VideoFailView.h"
#include "state/locks/VideoLoadingView.h"
#include "toolkit/ListIconView.h"

using namespace engine;

namespace {
// removeLock finds the badge by this name, while addBadge sets none itself, so the LockView has to
// carry it.
const char* const kBadgeName = "lock_ad_buy";
const char* const kSpinnerName = "video_loading";
// How long a host that is back in front may take to report the video closed.
constexpr float kForegroundReportSeconds = 3;
constexpr int kForegroundWaitTag = 0x10c4;
}  // namespace

LockManager* LockManager::getInstance() {
    static LockManager* manager = new LockManager();
    return manager;
}

LockManager::LockManager() {
    onInitLock();
}

void LockManager::onInitLock() {
    locks.clear();
    openLock = nullptr;
    // With the table left empty, isLocked answers false for everything, so no badge is added
    // either.
    if (!DataManager::getInstance()->getAdverts()) return;
    // Every second choice of the toy's and the girl's lists starts locked.
    const char* const toyAndAccessories[] = {"icon_dressup_doll_yanse",     "icon_dressup_doll_huawen",
                                             "icon_dressup_doll_yifu",      "icon_dressup_doll_yanjing",
                                             "icon_dressup_doll_bizi",      "icon_dressup_doll_zuiba",
                                             "icon_dressup_doll_zhuangshi", "icon_dressup_girl_xiezi",
                                             "icon_dressup_girl_erhuan",    "icon_dressup_girl_xianglian"};
    const char* const makeUpAndDresses[] = {
        "icon_makeup_yanjing", "icon_makeup_meimao",  "icon_makeup_yanying", "icon_makeup_yanxian",
        "icon_makeup_jiemao",  "icon_makeup_saihong", "icon_makeup_kouhong", "icon_dressup_girl_lianyiqun"};
    // Numbers 2, 4, 6 and 8 for ten names give 40 entries; the next loop adds 6 × 8 = 48 and the
    // last one 8, so 96 in all.
    for (int number = 2; number <= 8; number += 2)
        for (const char* name : toyAndAccessories)
            locks.push_back({name, number});
    for (int number = 2; number <= 12; number += 2)
        for (const char* name : makeUpAndDresses)
            locks.push_back({name, number});
    for (int number = 2; number <= 16; number += 2)
        locks.push_back({"icon_dressup_girl_toufa", number});
}

bool LockManager::isLocked(const std::string& name, int number) const {
    for (const LOCK_TYPE& lock : locks)
        if (lock.name == name && lock.number == number) return true;
    return false;
}

bool LockManager::getIconIsLock(const ListIconView* item) const {
    return item && isLocked(item->getIconName(), item->getIconNum());
}

bool LockManager::getNodeIsLock(const Node* node) const {
    return node && isLocked(node->getName(), node->getTag());
}

void LockManager::addBadge(Node* node, Vec2 at) {
    LockView* badge = LockView::create();
    badge->addLockPng();
    node->addChild(badge);
    badge->setPosition(at);
}

// Works only while the entry is still in the table, and adds a new badge on each call. An entry
// 100 wide and 200 high gets its badge at (50, 80).
void LockManager::addIconLock(ListIconView* item) {
    if (!getIconIsLock(item)) return;
    Size size = item->getContentSize();
    addBadge(item, {size.width * 0.5f, size.height * 0.4f});
}

void LockManager::addNodeLock(Node* node) {
    if (!getNodeIsLock(node)) return;
    Size size = node->getContentSize();
    addBadge(node, {size.width * 0.5f, size.height * 0.2f});
}

// Name and number must be the pair the table was built with; a pair that is not there leaves the
// table as it is. The callers have already ruled out a null node.
void LockManager::removeLock(Node* node, const std::string& name, int number) {
    std::erase_if(locks, [&](const LOCK_TYPE& lock) { return lock.name == name && lock.number == number; });
    node->removeChildByName(kBadgeName);
}

void LockManager::removeIconLock(ListIconView* item) {
    if (item) removeLock(item, item->getIconName(), item->getIconNum());
}

void LockManager::removeNodeLock(Node* node) {
    if (node) removeLock(node, node->getName(), node->getTag());
}

void LockManager::onClickIconLock(ListIconView* item) {
    startVideo(item, true);
}

void LockManager::onClickNodeLock(Node* node, bool offerLoad) {
    startVideo(node, offerLoad);
}

void LockManager::startVideo(Node* node, bool offerLoad) {
    if (SDKManager::isRewardVideoLoader()) {
        VideoLoadingView* spinner = VideoLoadingView::create();
        spinner->setName(kSpinnerName);
        UiLayer::getInstance()->addChild(spinner);
        // The spinner and the node are in place before the video is asked for, so even a close
        // reported at once finds both.
        setOpenLock(node);
        SDKManager::showRewardVideo();
    } else if (offerLoad) {
        SDKManager::addRewardVideo();
        UiLayer::getInstance()->addChild(VideoFailView::create());
    }
}

void LockManager::unlock(Node* node) {
    // A list entry is keyed by its icon name and number, any other node by its node name and tag.
    // Taking the wrong pair would leave the entry locked.
    if (auto* item = dynamic_cast<ListIconView*>(node))
        removeIconLock(item);
    else
        removeNodeLock(node);
    EffectLayer::getInstance()->addParticle("xiaoxing.plist", node);
    SoundManager::getInstance()->onPlayEffect("lingling.mp3");
    setOpenLock(nullptr);
}

void LockManager::onRewardVideoClose(bool watched) {
    // The spinner goes whatever the result. After an early close the item stays locked, and the
    // next video's tap replaces openLock.
    UiLayer::getInstance()->removeChildByName(kSpinnerName);
    Node* node = getOpenLock();
    if (!node || !watched) return;
    // The unlock belongs to the node: if it leaves the stage first, it never runs.
    WeakRef<Node> target(node);
    // The node holds this action, so the callback keeps only a weak reference; a strong one would
    // make the node keep itself alive until the action ends.
    node->runAction(Sequence::create({DelayTime::create(0.2), CallFunc::create([this, target] {
                                          if (target) unlock(target.get());
                                      })}));
}

void LockManager::onEnterForeground() {
    Node* spinner = UiLayer::getInstance()->getChildByName(kSpinnerName);
    // No spinner means no video is waiting for its report, so an ordinary return to the game does
    // nothing.
    if (!spinner) return;
    // The wait belongs to the spinner: a report in time removes both.
    spinner->stopAllActionsByTag(kForegroundWaitTag);
    Action* wait = Sequence::create({DelayTime::create(kForegroundReportSeconds),
                                     CallFunc::create([] { SDKManager::onRewardVideoClose(false); })});
    wait->setTag(kForegroundWaitTag);
    spinner->runAction(wait);
}
