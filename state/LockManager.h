#pragma once
// Which items and tools start locked, their badges, and the rewarded-video unlock flow. The table is
// rebuilt at every start; unlocks last until the program ends.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"

// One locked item: its category name (a tool's node name) and its number (the node's tag).
struct LOCK_TYPE {
    std::string name;
    int32_t number = 0;
};

class LockManager {
public:
    static LockManager* getInstance();

    // Whether a tool node is locked: an entry with its name and tag.
    bool getNodeIsLock(const engine::Node* node) const;
    bool isLocked(const std::string& name, int number) const;
    // Puts a badge on a locked node, at (0.5, 0.2) of its size.
    void addNodeLock(engine::Node* node);
    // Unlocks the node for the rest of the run and takes its badge away.
    void removeNodeLock(engine::Node* node);
    // A tap on a locked tool: show a rewarded video if one is ready, else (when offerLoad) ask for
    // one and say that none is ready.
    void onClickNodeLock(engine::Node* node, bool offerLoad);
    // The host closed the video; `watched` when it ran to the end.
    void onRewardVideoClose(bool watched);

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
    void onInitLock();
    void addBadge(engine::Node* node, engine::Vec2 at);
    void unlock(engine::Node* node);

    std::vector<LOCK_TYPE> locks;
    engine::WeakRef<engine::Node> openLock, stepView;
    int stepNum = 0;
    bool videoReady = false;
};
