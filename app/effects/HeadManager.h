#pragma once
// The guiding hands: tapping on a spot, sliding onto it, or dragging from one place to another. A
// hint asked for again with the same key waits for 5 idle seconds before it shows.
#include <string>

#include "engine/core/Node.h"

// Where on its node the tapping hand points.
enum HEADPOSITION : int {
    HEAD_POSITION_LEFT_BOTTOM = 4,
    HEAD_POSITION_RIGHT_CENTER = 6,
    HEAD_POSITION_CENTER = 8,
};

// From which side the guiding hand slides onto its target.
enum HEADMOVE : int {
    HEAD_MOVE_FROM_RIGHT_BOTTOM = 5,
    HEAD_MOVE_FROM_RIGHT_TOP = 6,
    HEAD_MOVE_FROM_LEFT_BOTTOM = 7,
};

// How the dragging hand is removed; 1 removes it for good.
enum MOVEHEAD_REMOVE_STYLE : int {
    MOVEHEAD_REMOVE = 1,
};

class HeadManager {
public:
    static HeadManager* getInstance();

    void addClickHead(engine::Node* node, int position, const std::string& key);
    void removeClickHead();
    void addGuideHead(engine::Node* node, int move);
    void removeGuideHead();
    void addMoveHead(engine::Node* node, engine::Vec2 target, const std::string& key);
    void addMoveHead(engine::Vec2 from, engine::Vec2 to, const std::string& key);
    void removeMoveHead(int style);
    // Restarts the 5-second idle wait after which a held-back hint shows.
    void addToolTime();

private:
    HeadManager() = default;
    void clearHands();
    void applyHintKey(engine::Node* hand, const std::string& key);
    void stopIdleTimer();

    engine::RefPtr<engine::Node> idleTimer;
    std::string lastKey;
};
