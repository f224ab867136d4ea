/*
 * Loads a scene document's tree, scales it for the window, then places it by the size that scaling
 * gives. The timeline is loaded separately from the same document and run on the tree that was
 * placed. A foreground and a background that were scaled differently can afterwards be shifted to
 * meet at a chosen design height.
 */
#include "app/views/ReaderManager.h"

#include "app/screens/ScreenManager.h"
#include "engine/core/Director.h"
#include "engine/scene/SceneReader.h"

using namespace engine;

Node* ReaderManager::getNodeFromStudio(const std::string& file, int align, int scale, float w, float h) {
    Node* root = SceneReader::loadTree(file);
    if (!root) return nullptr;
    auto* screens = ScreenManager::getInstance();
    switch (scale) {
        case SCALE_BIG:
            root->setScale(screens->getScreenBigScale(w, h));
            break;
        case SCALE_SMALL:
            root->setScale(screens->getScreenSmallScale(w, h));
            break;
        case SCALE_FULL:
            root->setScale(screens->getScreenFullScaleX(w), screens->getScreenFullScaleY(h));
            break;
        case SCALE_FULL_X:
            root->setScale(screens->getScreenFullScaleX(w));
            break;
        case SCALE_FULL_Y:
            root->setScale(screens->getScreenFullScaleY(h));
            break;
        default:
            break;
    }
    Size win = Director::getInstance()->getWinSize();
    // Read after the scale switch, since the edge offsets need the scaled size: a `w` of 100 at
    // scale 2 on a window 500 wide puts a right-aligned root at x = 300.
    float sw = root->getScaleX() * w, sh = root->getScaleY() * h;
    // ALIGN_NONE and unknown values keep this origin.
    root->setPosition(0, 0);
    switch (align) {
        case ALIGN_CENTER:
            root->setAnchorPoint({0.5f, 0.5f});
            root->setPosition(win.width / 2, win.height / 2);
            break;
        case ALIGN_LEFT_BOTTOM:
            root->setPosition(0, 0);
            break;
        case ALIGN_LEFT_TOP:
            root->setPosition(0, win.height - sh);
            break;
        case ALIGN_LEFT_CENTER:
            root->setPosition(0, (win.height - sh) * 0.5f);
            break;
        case ALIGN_TOP_CENTER:
            root->setPosition((win.width - sw) * 0.5f, win.height - sh);
            break;
        case ALIGN_RIGHT_BOTTOM:
            root->setPosition(win.width - sw, 0);
            break;
        case ALIGN_RIGHT_TOP:
            root->setPosition(win.width - sw, win.height - sh);
            break;
        case ALIGN_RIGHT_CENTER:
            root->setPosition(win.width - sw, (win.height - sh) * 0.5f);
            break;
        case ALIGN_BOTTOM_CENTER:
            root->setAnchorPoint({0.5f, 0.0f});
            root->setPosition(win.width * 0.5f, 0);
            break;
        default:
            break;
    }
    return root;
}

void ReaderManager::standOn(Node* foreground, float floorY, float w, float h) {
    if (!foreground) return;
    auto* screens = ScreenManager::getInstance();
    // Both layers are centred on the window, so design height `floorY` lies (floorY - h / 2) times
    // its own scale from the middle in each. With h 640, floorY 120 and scales 1.5 and 1, the lift
    // is -200 * 0.5 = -100.
    float lift = (floorY - h / 2) * (screens->getScreenBigScale(w, h) - screens->getScreenSmallScale(w, h));
    // Added to the current position, so a second call would shift it again.
    foreground->setPositionY(foreground->getPositionY() + lift);
}

Node* ReaderManager::getActionNodeFromStudio(const std::string& file, int align, int scale, bool loop,
                                             float w, float h) {
    Node* root = getNodeFromStudio(file, align, scale, w, h);
    if (!root) return nullptr;
    // A document without a timeline still returns its tree, just not animated.
    if (Action* timeline = getActionFromStudio(file, loop)) root->runAction(timeline);
    return root;
}

Action* ReaderManager::getActionFromStudio(const std::string& file, bool loop) {
    Action* timeline = SceneReader::loadTimeline(file, loop);
    if (timeline) timeline->setTag(kTimelineTag);
    return timeline;
}
