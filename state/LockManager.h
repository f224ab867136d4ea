#pragma once
// Which items and tools start locked, their badges, and the rewarded-video unlock flow. The table is
// rebuilt at every start; unlocks last until the program ends.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"

class ListIconView;

// One locked item: its category name (a tool's node name) and its number (the node's tag).
struct LOCK_TYPE {
    std::string name;
    int32_t number = 0;
};

class LockManager {
public:
    static LockManager* getInstance();
    // Builds the table afresh, as at every start: every second choice locked when the host shows
    // adverts (the rewarded videos open them), nothing locked when it has none.
    void onInitLock();

    // Whether a list entry is locked: a table entry with its icon name and number.
    bool getIconIsLock(const ListIconView* item) const;
    // Whether a tool node is locked: an entry with its name and tag.
    bool getNodeIsLock(const engine::Node* node) const;
    bool isLocked(const std::string& name, int number) const;
    // Puts a badge on a locked list entry, at (0.5, 0.4) of its size.
    void addIconLock(ListIconView* item);
    // Puts a badge on a locked node, at (0.5, 0.2) of its size.
    void addNodeLock(engine::Node* node);
    // Unlock the entry or node for the rest of the run and take its badge away.
    void removeIconLock(ListIconView* item);
    void removeNodeLock(engine::Node* node);
    // A tap on a locked list entry: show a rewarded video if one is ready, else ask for one and say
    // that none is ready.
    void onClickIconLock(ListIconView* item);
    // A tap on a locked tool: show a rewarded video if one is ready, else (when offerLoad) ask for
    // one and say that none is ready.
    void onClickNodeLock(engine::Node* node, bool offerLoad);
    // The host closed the video; `watched` when it ran to the end.
    void onRewardVideoClose(bool watched);
    // The game is back in front. A host that has not reported the video closed within a few seconds
    // never will (a crashed advert, a host without the call-back): the video counts as closed early,
    // so the spinner goes and the music comes back.
    void onEnterForeground();

    // Reference slots that nothing in the game reads; kept as the host-facing interface has them.
    virtual engine::Node* getRewardVideoStepView() const { return stepView.get(); }
    virtual void setRewardVideoStepView(engine::Node* node) { stepView = node; }
    virtual int getRewardVideoStepNum() const { return stepNum; }
    virtual void setRewardVideoStepNum(int number) { stepNum = number; }
    // The node whose video is being watched; null once it is unlocked or gone.
    virtual engine::Node* getOpenLock() const { return openLock.get(); }
    virtual void setOpenLock(engine::Node* node) { openLock = node; }
    virtual bool getRewardVideoSuccess() const { return videoReady; }
    virtual void setRewardVideoSuccess(bool ready) { videoReady = ready; }

    const std::vector<LOCK_TYPE>& getLocks() const { return locks; }

private:
    LockManager();
    virtual ~LockManager() = default;
    void addBadge(engine::Node* node, engine::Vec2 at);
    void removeLock(engine::Node* node, const std::string& name, int number);
    // Shows the video for `node`, or (when offerLoad) asks for one and says none is ready.
    void startVideo(engine::Node* node, bool offerLoad);
    void unlock(engine::Node* node);

    std::vector<LOCK_TYPE> locks;
    engine::WeakRef<engine::Node> openLock, stepView;
    int stepNum = 0;
    bool videoReady = false;
};
